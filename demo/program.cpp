// The demo program's entry: everything it does is in RunIsometricDemo.
#include "demo.h"

int main() {
    return RunIsometricDemo();
}
