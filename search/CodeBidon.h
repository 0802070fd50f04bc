#pragma once

#include <QString>

// The canister code of the current search: empty, or one of the two-letter
// codes of the canister table (search/Canisters.h).
// Written by the selection screens and the pH screen, read by the canister
// screen when it opens, cleared when it closes.
extern QString CodeBidon;
