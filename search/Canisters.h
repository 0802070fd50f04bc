#pragma once

#include <QLatin1StringView>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <span>

// The eleven collection canisters, the one table that the canister screen,
// the toxic-species screen, the picture generator and the tests read. Its
// rows are the data of search/canisters.tsv, from which the build also takes
// the picture files.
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
#include "search/CanisterRows.inc"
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
