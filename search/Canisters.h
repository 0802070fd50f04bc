#pragma once

#include <QLatin1StringView>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <span>

// The eleven collection canisters, the one table that the canister screen,
// the toxic-species screen, the picture generator, the build and the tests
// read. The build and the end-to-end tests take the picture files from this
// text: every row names its file as u"Bidon_<code>.BMP", and nothing else
// in this file does.
namespace search {

// The hazard pictogram on the canister's label.
enum class Hazard { Toxic, Oxidising, Corrosive, Harmful, Environment };

struct Canister {
    QLatin1StringView code;  // as CodeBidon holds it, letter case included
    QStringView pictureFile; // opened by this name from the current directory
    QStringView contents;    // what goes into it, as the label and screen readers say it
    Hazard hazard;
    QRgb body; // the colour of the canister's plastic
    QRgb cap;  // and of its screw cap
};

// In the order the canister screen compares the codes. The first seven are
// the toxic species, in the order of their radio buttons.
inline constexpr Canister kCanisters[] = {
    {QLatin1StringView("Ag"), u"Bidon_Ag.BMP", u"ions de l'argent", Hazard::Environment,
     qRgb(0xB4, 0xBB, 0xC4), qRgb(0x1F, 0x3A, 0x8A)},
    {QLatin1StringView("I2"), u"Bidon_I2.BMP", u"diiode ou ions iodure", Hazard::Harmful,
     qRgb(0x7A, 0x4A, 0xA8), qRgb(0x6B, 0x3E, 0x1E)},
    {QLatin1StringView("Hg"), u"Bidon_Hg.BMP", u"ions du mercure", Hazard::Toxic,
     qRgb(0xA3, 0x22, 0x2B), qRgb(0x22, 0x22, 0x22)},
    {QLatin1StringView("Ba"), u"Bidon_Ba.BMP", u"ions baryum", Hazard::Toxic,
     qRgb(0x3B, 0x9A, 0x4C), qRgb(0xF2, 0xC2, 0x1B)},
    {QLatin1StringView("Fl"), u"Bidon_Fl.BMP", u"ions fluorure", Hazard::Toxic,
     qRgb(0xB8, 0xCF, 0x3C), qRgb(0x1E, 0x5E, 0x2A)},
    {QLatin1StringView("CN"), u"Bidon_CN.BMP", u"ions cyanure", Hazard::Toxic,
     qRgb(0x2D, 0x6C, 0xB8), qRgb(0xD3, 0x2A, 0x2A)},
    {QLatin1StringView("As"), u"Bidon_As.BMP", u"composés de l'arsenic", Hazard::Toxic,
     qRgb(0x8B, 0x5A, 0x2E), qRgb(0xF0, 0xE6, 0xC8)},
    {QLatin1StringView("Ox"), u"Bidon_Ox.BMP", u"oxydants", Hazard::Oxidising,
     qRgb(0xF2, 0xC4, 0x19), qRgb(0xD3, 0x2A, 0x2A)},
    {QLatin1StringView("Me"), u"Bidon_Me.BMP", u"ions métalliques", Hazard::Environment,
     qRgb(0xE8, 0x80, 0x2A), qRgb(0x1F, 0x3A, 0x8A)},
    {QLatin1StringView("ED"), u"Bidon_ED.BMP", u"ions métalliques complexés par l'EDTA ou l'EGTA",
     Hazard::Harmful, qRgb(0x22, 0xA3, 0x9E), qRgb(0xE8, 0x80, 0x2A)},
    {QLatin1StringView("ab"), u"Bidon_ab.BMP", u"pH en dehors de 5,5 – 8,5", Hazard::Corrosive,
     qRgb(0xDB, 0x5C, 0x9A), qRgb(0x22, 0x22, 0x22)},
};

inline constexpr std::span<const Canister, 7> kToxicSpecies = std::span(kCanisters).first<7>();

// The canister of a code, compared exactly; none for any other value.
inline const Canister* CanisterOf(QStringView code)
{
    for (const Canister& canister : kCanisters) {
        if (code == canister.code)
            return &canister;
    }
    return nullptr;
}

} // namespace search
