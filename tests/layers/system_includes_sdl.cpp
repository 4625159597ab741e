// Must not build: the system's code cannot reach SDL.
#include <SDL.h>
