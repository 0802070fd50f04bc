/*
 * Warms Qt's font and picture caches, then builds the working screens that draw on them. One table
 * of font designs feeds both the warm-up and the view handed to other code. The warm-up pays off
 * only if it runs before the forms are created.
 */
#include "app/WorkingScreens.h"

#include "outcomes/Bidon_Tox.h"
#include "outcomes/Egout.h"
#include "platform/Application.h"
#include "platform/LayoutUnits.h"
#include "screens/Bidon_Met.h"
#include "screens/Bidon_Ox.h"
#include "screens/Bidon_ac_b.h"
#include "screens/Esp_met.h"
#include "screens/Esp_oxy.h"
#include "screens/Esp_tox.h"
#include "screens/Tox_o_n.h"

#include <QDirIterator>
#include <QFontMetrics>
#include <QPixmap>

namespace {

constexpr ScreenFont kScreenFonts[] = {
#include "app/ScreenFonts.inc"
};

} // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const ScreenFont> ScreenFonts()
{
    return kScreenFonts;
}

void LoadScreenFontsAndGlyphs()
{
    const double ratio = platform::DisplayLayoutScale().ratio;
    for (const ScreenFont& design : kScreenFonts) {
        // Scaled exactly as for display, since a font loaded at another pixel size would not serve
        // the controls.
        QFont font = platform::DesignFont(platform::ScaleLength(design.pixels, ratio));
        font.setBold(design.bold);
        // Measuring loads the font, which Qt then keeps for the controls.
        QFontMetrics(font).height();
    }
    // The buttons' glyphs, which Qt keeps once read.
    for (QDirIterator glyph(QStringLiteral(":/glyphs")); glyph.hasNext();)
        QPixmap(glyph.next());
}

void CreateWorkingScreens(platform::Application& application)
{
    // The order is not that of the numbers: Form11 comes second, and Form3 follows Form5.
    application.CreateForm(Form1);
    application.CreateForm(Form11);
    application.CreateForm(Form2);
    application.CreateForm(Form4);
    application.CreateForm(Form5);
    application.CreateForm(Form3);
    application.CreateForm(Form6);
    application.CreateForm(Form7);
    application.CreateForm(Form8);
}
