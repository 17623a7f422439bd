#pragma once

namespace velmora::mail {

class OutputBuffer;

// Writes the whole content of a file, from its start, as base64 in lines of 76 characters
// ending in CR LF, reading it piece by piece. False when reading or writing failed (errno).
bool writeBase64Lines(int fileDescriptor, OutputBuffer& output);

} // namespace velmora::mail
