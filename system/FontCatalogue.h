#pragma once

#include <thread>

namespace platform {

// Reads the system's font catalogue (fontconfig's configuration and caches)
// on a thread of its own while the program sets up its application object,
// which is the first thing a form's fonts would otherwise wait for. Qt then
// finds the catalogue read. On a system whose fonts Qt reads some other way
// (Windows) there is nothing to read ahead.
class FontCatalogue {
public:
    // Starts reading; call once nothing changes the process's environment
    // any more (glibc's getenv takes no lock, and a setenv or unsetenv on
    // another thread moves or frees the table it goes through), and before
    // the first font is used.
    FontCatalogue();
    // Waits until the catalogue is read: call before the first font is used.
    void waitUntilRead();
    ~FontCatalogue();

    FontCatalogue(const FontCatalogue&) = delete;
    FontCatalogue& operator=(const FontCatalogue&) = delete;

private:
    std::thread m_reader;
};

} // namespace platform
