#pragma once

#include <curl/curl.h>

#include <memory>

namespace velmora::mail {

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// A new easy handle, after libcurl's one global start-up; empty when libcurl cannot make one.
CurlHandle newCurlHandle();

} // namespace velmora::mail
