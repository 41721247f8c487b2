// Output files written under a temporary name and renamed only once complete.
#include "model/output_file.h"

#include <cstdarg>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Streams output to a temporary file beside the target, then moves it into place. The constructor
// leaves either an open stream and a temporary name or neither; write and printf feed the stream
// until one fails, and only a successful commit gives the file its own name. The destructor
// removes a temporary file that is still named.
constexpr const char* TemporarySuffix = ".XXXXXX";
constexpr mode_t NewFileMode = 0666;

// mkstemp makes its file private; a finished output file gets the mode a plain
// create would have given it.
mode_t creationMode()
{
    // umask returns the old mask only by setting a new one, so it is put back at once; a mask of
    // 022 makes the mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return NewFileMode & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& fileName) : fileName_(fileName)
{
    std::string pattern = fileName + TemporarySuffix;
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return;
    temporaryName_ = pattern;
    if (fchmod(descriptor, creationMode()) == 0)
        stream_ = fdopen(descriptor, "wb");
    if (!stream_) {
        close(descriptor);
        std::remove(temporaryName_.c_str());
        temporaryName_.clear();
    }
}

OutputFile::~OutputFile()
{
    if (stream_)
        std::fclose(stream_);
    if (!temporaryName_.empty())
        std::remove(temporaryName_.c_str());
}

void OutputFile::write(const void* bytes, std::size_t count)
{
    if (!stream_ || failed_)
        return;
    if (std::fwrite(bytes, 1, count, stream_) != count)
        failed_ = true;
}

void OutputFile::printf(const char* format, ...)
{
    if (!stream_ || failed_)
        return;
    va_list arguments;
    va_start(arguments, format);
    if (std::vfprintf(stream_, format, arguments) < 0)
        failed_ = true;
    va_end(arguments);
}

bool OutputFile::commit()
{
    if (!stream_)
        return false;
    if (std::ferror(stream_))
        failed_ = true;
    // Buffered bytes may be written only now, so a full disk can first show here.
    if (std::fclose(stream_) != 0)
        failed_ = true;
    stream_ = nullptr;
    if (failed_ || std::rename(temporaryName_.c_str(), fileName_.c_str()) != 0) {
        std::remove(temporaryName_.c_str());
        temporaryName_.clear();
        return false;
    }
    temporaryName_.clear();
    return true;
}
