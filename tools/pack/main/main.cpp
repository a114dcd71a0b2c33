/*
 * Hands the command line and the standard streams to RunPack, whose result becomes the exit
 * status.
 */
#include <cstdio>

#include "tools/pack/run.h"

int main(int argc, char** argv) { return pack::RunPack(argc, argv, stdout, stderr); }
