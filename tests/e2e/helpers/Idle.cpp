// Stands in for the security agent: copied under the agent's file name, it only waits.
// It ends by itself after a minute so that a failed run never leaves it behind.
#include <windows.h>

int main() {
  Sleep(60000);
  return 0;
}
