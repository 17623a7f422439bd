#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <iostream>

// The seed of a test's random generator: the test's own fixed one, or VELMORA_TEST_SEED when
// set to try others. Printed, so that a failing run can be repeated exactly.
inline quint32 randomSeed(quint32 fixed)
{
    bool given = false;
    const quint32 fromEnvironment = qEnvironmentVariable("VELMORA_TEST_SEED").toUInt(&given);
    const quint32 seed = given ? fromEnvironment : fixed;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::cout << (test ? test->name() : "test") << ": random seed " << seed << " (VELMORA_TEST_SEED=" << seed
              << " repeats it)" << std::endl;
    ::testing::Test::RecordProperty("random_seed", std::to_string(seed));
    return seed;
}
