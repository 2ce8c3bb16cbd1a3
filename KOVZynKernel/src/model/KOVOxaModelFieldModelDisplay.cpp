/*
 * Swaps the class-wide error display flag and returns its former value.
 */
#include "KOVOxaModelFieldModel.h"

unsigned char KOVOxaModelFieldModel::_DisplayError = 1;

unsigned char KOVOxaModelFieldModel::DisplayError(unsigned char iOn) {
  unsigned char previous = _DisplayError;
  _DisplayError = iOn;
  return previous;
}
