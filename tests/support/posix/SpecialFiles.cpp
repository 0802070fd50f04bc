#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

SpecialFile Failed(const QString& problem)
{
    SpecialFile failed;
    failed.problem = problem;
    return failed;
}

QByteArray AbsolutePath(const QString& fileName)
{
    return QFile::encodeName(QDir::current().absoluteFilePath(fileName));
}

// Opening a FIFO for reading waits for a writer.
SpecialFile Fifo(const QString& fileName)
{
    const QByteArray path = AbsolutePath(fileName);
    if (::mkfifo(path.constData(), 0600) != 0)
        return Failed(QStringLiteral("mkfifo failed"));
    SpecialFile fifo;
    fifo.path = fileName;
    // A writer that comes and goes lets a blocked open go on.
    fifo.release = [path] {
        const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    };
    return fifo;
}

// A device read without end, reached through a link of the file's name.
MakeSpecialFile LinkTo(const QString& device)
{
    return [device](const QString& fileName) {
        if (!QFile::link(device, fileName))
            return Failed(QStringLiteral("no link to ") + device);
        SpecialFile link;
        link.path = fileName;
        return link;
    };
}

SpecialFile LocalSocket(const QString& fileName)
{
    const QByteArray path = AbsolutePath(fileName);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0)
        return Failed(QStringLiteral("no socket"));
    SpecialFile socket;
    socket.held = std::shared_ptr<void>(nullptr, [descriptor](void*) { ::close(descriptor); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof(address.sun_path)) {
        socket.problem = QStringLiteral("the test folder's path is too long for a socket");
        socket.skip = true;
        return socket;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(descriptor, 1) != 0) {
        socket.problem = QStringLiteral("the socket cannot listen");
        return socket;
    }
    socket.path = fileName;
    return socket;
}

} // namespace

QList<SpecialKind> SpecialKinds()
{
    return {
        {"pipe with no writer", Fifo},
        {"link to /dev/zero", LinkTo(QStringLiteral("/dev/zero"))},
        {"link to /dev/urandom", LinkTo(QStringLiteral("/dev/urandom"))},
        {"local socket", LocalSocket},
    };
}

// Only the owner's write permission left: a user without the right to read
// any file cannot open it.
SpecialFile MakeUnreadable(const QString& fileName)
{
    if (!QFile::setPermissions(fileName, QFileDevice::WriteOwner))
        return Failed(QStringLiteral("the permissions stay"));
    SpecialFile unreadable;
    unreadable.path = fileName;
    return unreadable;
}

// Nothing but an advisory lock keeps another program out, and none is taken.
SpecialFile HoldOpenSharing(const QString& fileName)
{
    const int descriptor = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return Failed(QStringLiteral("the file cannot be opened"));
    SpecialFile held;
    held.path = fileName;
    held.held = std::shared_ptr<void>(nullptr, [descriptor](void*) { ::close(descriptor); });
    return held;
}

// Linux counts every byte that read() and its kin hand to the process.
BytesRead BytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (io.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : io.readAll().split('\n')) {
            if (line.startsWith("rchar:"))
                return {line.mid(6).trimmed().toLongLong(), QString()};
        }
    }
    return {0, QStringLiteral("the system does not count this process's reads")};
}
