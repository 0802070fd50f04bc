#pragma once

// Files in the states a file loader must cope with, made the way each system
// makes them: one source for each system (posix/, windows/), chosen by the
// build.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// Something a test has made for a loader to be given, kept as it is until
// the last copy of this goes.
struct SpecialFile {
    // The name to give the loader.
    QString path;
    // Why it could not be made; with `skip`, because this machine cannot
    // make it, which is no fault of the test.
    QString problem;
    bool skip = false;
    // Unblocks a load that waits on it, so that the loader's thread ends.
    std::function<void()> release;
    // What the test holds open for it: a socket, a pipe's end, a lock.
    std::shared_ptr<void> held;
};

// Makes the file of that name, in the current folder, into something the
// system has that is not a regular file, or names one the system has.
using MakeSpecialFile = std::function<SpecialFile(const QString& fileName)>;

struct SpecialKind {
    const char* name;
    MakeSpecialFile make;
};

// What this system has that is not a regular file: pipes, devices...
QList<SpecialKind> SpecialKinds();

// Keeps this process from reading the existing file of that name, in the
// way another user or program would.
SpecialFile MakeUnreadable(const QString& fileName);

// Holds the existing file of that name open for reading and writing, as a
// program that edits it may, and lets others read, write and delete it
// meanwhile.
SpecialFile HoldOpenSharing(const QString& fileName);

// The bytes this process has read from files and devices so far, in
// `bytes`; or, when the system does not tell, why not.
struct BytesRead {
    qint64 bytes = 0;
    QString unknown;
};
BytesRead BytesReadByProcess();
