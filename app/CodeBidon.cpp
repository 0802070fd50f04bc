/*
 * Defines the one global string CodeBidon, null until something assigns it.
 */
#include "app/CodeBidon.h"

QString CodeBidon;
