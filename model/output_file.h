// Writing an output file whole or not at all: under a temporary name in the same
// directory, renamed to its own name only when every write and the close succeeded.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class OutputFile {
public:
    // Creates the temporary file for `fileName`; opened() tells whether it could be.
    explicit OutputFile(const std::string& fileName);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool opened() const { return stream_ != nullptr; }
    // Each write remembers a failure; later writes are then skipped.
    void write(const void* bytes, std::size_t count);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Closes and renames; true only when everything was written. Without a call,
    // or after a failure, the temporary file is removed.
    bool commit();

private:
    std::string fileName_;
    std::string temporaryName_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};
