// The headless battle server's program: its start unit runs everything (see battleInit.h).
#include "battleserver/battleInit.h"

int main(int argc, char** argv) { return battleInit::run(argc, argv); }
