#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include "RegularFile.h"

namespace
{
// Appends what a read gave; false once the whole would pass the limit.
bool append (juce::MemoryOutputStream& out, const char* bytes, size_t count, juce::int64 maxBytes)
{
    if ((juce::int64) (out.getDataSize() + count) > maxBytes)
        return false;

    return out.write (bytes, count);
}
} // namespace

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    juce::MemoryOutputStream out;
    char buffer[65536];
    bool ok = false;

   #if JUCE_WINDOWS
    // Pipes and devices open as handles of another type: asked for the type before any read.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    LARGE_INTEGER size {};
    BY_HANDLE_FILE_INFORMATION info {};

    if (GetFileType (handle) == FILE_TYPE_DISK && GetFileInformationByHandle (handle, &info)
        && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0
        && GetFileSizeEx (handle, &size) && size.QuadPart <= maxBytes)
    {
        ok = true;

        for (;;)
        {
            DWORD got = 0;

            if (! ReadFile (handle, buffer, (DWORD) sizeof (buffer), &got, nullptr))
            {
                ok = false;
                break;
            }

            if (got == 0)
                break;

            if (! append (out, buffer, got, maxBytes))
            {
                ok = false;
                break;
            }
        }
    }

    CloseHandle (handle);
   #else
    // Without O_NONBLOCK, opening a named pipe for reading waits until something writes to it.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info {};

    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes)
    {
        ok = true;

        for (;;)
        {
            const auto got = ::read (fd, buffer, sizeof (buffer));

            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
            {
                ok = false;
                break;
            }

            if (got == 0)
                break;

            // The file may have grown since its size was read.
            if (! append (out, buffer, (size_t) got, maxBytes))
            {
                ok = false;
                break;
            }
        }
    }

    ::close (fd);
   #endif

    if (ok)
        data = out.getMemoryBlock();

    return ok;
}
