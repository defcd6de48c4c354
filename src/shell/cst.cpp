#include <string>

#include "shell/kalvo.h"

PString CST(Longint N) {
  return std::to_string(N);
}
