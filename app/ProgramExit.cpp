/*
 * Rethrows the stored exception to learn its type, then prints its message, or a generic line, on
 * standard error.
 */
#include "ProgramExit.h"

#include <iostream>

void ReportProgramFailure(const std::exception_ptr& error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "OrvelNormalizer: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "OrvelNormalizer: an exception of unknown type\n";
  }
}
