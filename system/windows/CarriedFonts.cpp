#include "system/CarriedFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace platform {

void AddCarriedFonts()
{
    // Compiled into the program (packaging/windows), so that every copy of
    // it, and every test, measures its texts alike.
    static const bool added = [] {
        const QDir fonts(QStringLiteral(":/fonts"));
        for (const QString& name : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(name));
        return true;
    }();
    Q_UNUSED(added)
}

} // namespace platform
