/*
 * Holds the one code the screens share, empty at start-up.
 */
#include "search/CodeBidon.h"

QString CodeBidon;
