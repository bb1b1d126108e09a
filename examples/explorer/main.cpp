// quorvel-explorer: run from the folder that holds the scene's textures and
// the buttons/ pictures (build/bin, or the installed share folder).
#include "explorer.h"

int main() {
    return RunExplorer();
}
