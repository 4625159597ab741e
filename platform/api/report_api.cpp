/*
 * Writes a one-line notice to the standard error stream, with a null text taken as empty.
 */
#include <cstdio>

#include "platform/kernel.h"

void ReportUnavailable(LPCSTR what) { std::fprintf(stderr, "velkaris: %s\n", what ? what : ""); }
