#include "tests/support/SpecialFiles.h"

#include <QDir>

#include <windows.h>

namespace {

SpecialFile Failed(const QString& problem)
{
    const DWORD error = GetLastError();
    SpecialFile failed;
    failed.problem = problem + QStringLiteral(" (error %1)").arg(error);
    return failed;
}

LPCWSTR Wide(const QString& text)
{
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

std::shared_ptr<void> Holding(HANDLE handle)
{
    return std::shared_ptr<void>(handle, [](void* held) { CloseHandle(held); });
}

// NUL opens on every Windows and reads as empty: a loader that took it for a
// file would give an empty picture instead of an error.
SpecialFile NullDevice(const QString&)
{
    SpecialFile device;
    device.path = QStringLiteral("NUL");
    return device;
}

// A pipe whose server end writes nothing: the loader connects to it as its
// client, and a read would wait for the server.
SpecialFile SilentPipe(const QString&)
{
    SpecialFile pipe;
    pipe.path = QStringLiteral("\\\\.\\pipe\\sortiva-test-%1").arg(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(Wide(pipe.path), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                           4096, 4096, 0, nullptr);
    if (server == INVALID_HANDLE_VALUE)
        return Failed(QStringLiteral("CreateNamedPipeW failed"));
    pipe.held = Holding(server);
    // Cut off, the client's waiting read ends at once.
    pipe.release = [server] { DisconnectNamedPipe(server); };
    return pipe;
}

} // namespace

// A folder is not among them: opening one fails on every system alike, and
// the portable cases try it.
QList<SpecialKind> SpecialKinds()
{
    return {
        {"device NUL", NullDevice},
        {"named pipe that stays silent", SilentPipe},
    };
}

// Held open for writing and shared with nobody, as an editor may hold it: no
// one else can open it, whatever they ask, until the lock goes.
SpecialFile MakeUnreadable(const QString& fileName)
{
    const QString native = QDir::toNativeSeparators(fileName);
    const HANDLE handle = CreateFileW(Wide(native), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed(QStringLiteral("the file cannot be locked"));
    const auto lock = std::shared_ptr<HANDLE>(new HANDLE(handle), [](HANDLE* held) {
        if (*held != INVALID_HANDLE_VALUE)
            CloseHandle(*held);
        delete held;
    });
    SpecialFile locked;
    locked.path = fileName;
    locked.held = lock;
    // A load that waits for the lock to go goes on once it has.
    locked.release = [lock] {
        CloseHandle(*lock);
        *lock = INVALID_HANDLE_VALUE;
    };
    return locked;
}

// With every access another program may ask for, so that a reader must
// share all three ways to open it.
SpecialFile HoldOpenSharing(const QString& fileName)
{
    const QString native = QDir::toNativeSeparators(fileName);
    const HANDLE file = CreateFileW(Wide(native), GENERIC_READ | GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Failed(QStringLiteral("the file cannot be opened"));
    SpecialFile held;
    held.path = fileName;
    held.held = Holding(file);
    return held;
}

// Windows counts the bytes of every read the process makes, on files,
// devices and pipes. Wine answers the call but leaves the counts at zero.
BytesRead BytesReadByProcess()
{
    IO_COUNTERS counters{};
    if (!GetProcessIoCounters(GetCurrentProcess(), &counters))
        return {0, QStringLiteral("the system does not count this process's reads")};
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    if (wine && counters.ReadTransferCount == 0 && counters.ReadOperationCount == 0)
        return {0, QStringLiteral("Wine does not count a process's reads: GetProcessIoCounters gives zeros")};
    return {qint64(counters.ReadTransferCount), QString()};
}
