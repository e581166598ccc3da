// The headless battle server's program. It replays battles for the game server; until its start
// units are in place it only tells how it is run.
#include <cstdio>

int main(int, char**) {
    std::puts(
        "usage: battle-server [--port N] [--game-server HOST:PORT]\n"
        "The battle server listens on its port, registers with the game server and replays the\n"
        "battles it is sent.");
    return 0;
}
