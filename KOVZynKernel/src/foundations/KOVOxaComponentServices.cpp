// Positions and names of the components of vector and tensor values.
#include "KOVOxaComponentServices.h"
#include "KOVOxaErrorMacros.h"
#include "KOVOxaTraces.h"
#include "foundations/KOVOxaEnumTables.h"

#include <cstdlib>
#include <cstring>

namespace {

// Translates between component masks of vector and tensor values and the position numbers of those
// components, and gives the texts of a component. One table, read by position and dimension,
// serves both directions: KOVOxaComponentNumbers walks it to list the positions a mask selects,
// and KOVOxaComponentFromNumbers asks that method for the full list, then joins the masks of the
// positions it recognises. The text methods read the enumeration table of KOVOxaComponent instead.
// A failure leaves a zero count, no component or an empty text.
struct ComponentSlot {
  int Mask;   // the component at this position of a value
  int Number; // the position number, -1 beyond the dimension's components
};

// The mask 10 has bits 2 and 8 set, so a selection sharing either bit at an unused position is
// caught by the negative number instead of being skipped.
const ComponentSlot kNone = {10, -1};

// By position (0 to 8) and dimension (1 to 3; column 0 is not used).
const ComponentSlot kComponents[9][4] = {
    {kNone, {KOVOxaComponentC11, 0}, {KOVOxaComponentC11, 0}, {KOVOxaComponentC11, 0}},
    {kNone, kNone, {KOVOxaComponentC22, 1}, {KOVOxaComponentC22, 1}},
    {kNone, kNone, {KOVOxaComponentC12, 2}, {KOVOxaComponentC33, 2}},
    {kNone, kNone, {KOVOxaComponentC21, 3}, {KOVOxaComponentC23, 3}},
    {kNone, kNone, kNone, {KOVOxaComponentC13, 4}},
    {kNone, kNone, kNone, {KOVOxaComponentC12, 5}},
    {kNone, kNone, kNone, {KOVOxaComponentC21, 6}},
    {kNone, kNone, kNone, {KOVOxaComponentC31, 7}},
    {kNone, kNone, kNone, {KOVOxaComponentC32, 8}},
};

bool TracingErrors() {
  return KOVOxaIsTracingErrors();
}

void TraceLine(const char* iText) {
  if (TracingErrors())
    Tra_OXATraceExpli.TraPutLN(iText);
}

} // namespace

// The caller passes a null pointer and then owns the calloc array, to be released with std::free
// as KOVOxaComponentFromNumbers does.
HRESULT KOVOxaComponentServices::KOVOxaComponentNumbers(KOVOxaMathType iMathType,
                                                        int iMathDimension, KOVOxaComponent iMask,
                                                        int& oCount, int*& ioPositions) {
  KOVOXA_GUARD;
  int* array = nullptr;
  int count = 0;
  oCount = 0;
  {
    if (ioPositions)
      TraceLine("oArray is not Null...");
    KOVOXA_CHECK(ioPositions, KOVOxaErrorTypeINVALID_CONDITION, "oArray");
    if (iMathDimension < 1 || iMathDimension > 3)
      TraceLine("Bad Mathematical dimension...");
    KOVOXA_CHECK(iMathDimension < 1 || iMathDimension > 3, KOVOxaErrorTypeINVALID_CONDITION,
                 "iMathDimension < 1 || iMathDimension > 3");
    // Tested after the dimension, so an empty mask with dimension 4 still fails; with a good
    // dimension it succeeds with count 0 and a null pointer.
    if (iMask == KOVOxaComponentNone)
      return S_OK;
    int size = 0;
    KOVOXA_CALL(KOVOxaMathTypeSize(iMathType, iMathDimension, size));
    KOVOXA_CHECK(size < 1, KOVOxaErrorTypeINVALID_CONDITION, "MaxSize <= 0");
    array = static_cast<int*>(std::calloc(size, sizeof(int)));
    KOVOXA_CHECK(!array, KOVOxaErrorTypeNULL_POINTER, "Array");
    if (iMask == KOVOxaComponentAll) {
      for (int k = 0; k < size; ++k)
        array[k] = k;
      count = size;
    } else {
      for (int k = 0; k < size; ++k) {
        // The dimension column matters: position 2 is C12 in dimension 2 but C33 in dimension 3.
        const ComponentSlot& slot = kComponents[k][iMathDimension];
        if (!(slot.Mask & iMask))
          continue;
        if (slot.Number < 0)
          TraceLine("Bad Number for a component...Check iMathDimension or iMathType.");
        KOVOXA_CHECK(slot.Number < 0, KOVOxaErrorTypeINVALID_CONDITION, "Number < 0");
        array[count++] = slot.Number;
      }
    }
    if (count == 0) {
      std::free(array);
      array = nullptr;
    }
    oCount = count;
    // Assigned only after the last check, so an array freed on the failure path has never reached
    // the caller.
    ioPositions = array;
  }
  return S_OK;
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  std::free(array);
  oCount = 0;
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaComponentServices::KOVOxaComponentFromNumbers(KOVOxaMathType iMathType,
                                                            int iMathDimension, int iCount,
                                                            int* iPositions,
                                                            KOVOxaComponent& oMask) {
  KOVOXA_GUARD;
  int* all = nullptr;
  oMask = KOVOxaComponentNone;
  {
    if (iMathDimension < 1 || iMathDimension > 3)
      TraceLine("Bad Mathematical dimension...");
    KOVOXA_CHECK(iMathDimension < 1 || iMathDimension > 3, KOVOxaErrorTypeINVALID_CONDITION,
                 "iMathDimension < 1 || iMathDimension > 3");
    if (iCount < 1)
      return S_OK;
    KOVOXA_CHECK(!iPositions, KOVOxaErrorTypeNULL_POINTER, "iPositions");
    int allCount = 0;
    // With KOVOxaComponentAll the list is 0 to allCount - 1, the set of valid positions. The
    // pointer must still be null here, since the called method refuses a filled one.
    KOVOXA_CALL(
        KOVOxaComponentNumbers(iMathType, iMathDimension, KOVOxaComponentAll, allCount, all));
    KOVOXA_CHECK(allCount <= 0, KOVOxaErrorTypeINVALID_CONDITION, "AllComponentsNumber <= 0");
    KOVOXA_CHECK(!all, KOVOxaErrorTypeNULL_POINTER, "AllComponents");
    int mask = 0;
    bool everyFound = true;
    for (int i = 0; i < iCount; ++i) {
      bool found = false;
      for (int k = 0; k < allCount && !found; ++k)
        found = all[k] == iPositions[i];
      // Only recognised numbers index kComponents; an unknown one adds no bit and is not an error,
      // but it rules out KOVOxaComponentAll below.
      if (found)
        mask |= kComponents[iPositions[i]][iMathDimension].Mask;
      else
        everyFound = false;
    }
    // With allCount 3, the list 0, 1, 2 gives KOVOxaComponentAll, while 0, 1, 99 keeps the joined
    // masks of positions 0 and 1.
    if (everyFound && iCount == allCount)
      mask = KOVOxaComponentAll;
    oMask = KOVOxaComponent(mask);
    std::free(all);
  }
  return S_OK;
  // oMask is still KOVOxaComponentNone here, and std::free accepts the null pointer left by an
  // early failure.
  KOVOXA_EXIT_BEGIN(KOVOxaExitE_FAIL)
  std::free(all);
  KOVOXA_EXIT_END
  return E_FAIL;
}

HRESULT KOVOxaComponentServices::GetComponentString(KOVOxaComponent iComponent,
                                                    int isVectorOrTensor, KOVString& oText) {
  KOVOXA_GUARD;
  oText.Reset();
  {
    KOVOXA_CHECK(!(isVectorOrTensor == 0 || isVectorOrTensor == 1),
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(isVectorOrTensor == 0 || isVectorOrTensor == 1)");
    // The unsigned cast turns a negative value into a large one, so a single comparison guards
    // both ends of the row index.
    KOVOXA_CHECK((unsigned)iComponent > (unsigned)KOVOxaComponentLast + 1,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iComponent >= 0 && iComponent <= KOVOxaComponentLast+1)");
    const KOVOxaEnumRow& row = KOVOxaEnumTableOf<KOVOxaComponent>().Rows[iComponent];
    oText = isVectorOrTensor ? row.Vector : row.Display;
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

HRESULT KOVOxaComponentServices::GetComponentStringNLS(KOVOxaComponent iComponent,
                                                       KOVUnicodeString& oText) {
  KOVOXA_GUARD;
  oText.Reset();
  {
    const KOVOxaEnumTable& table = KOVOxaEnumTableOf<KOVOxaComponent>();
    if (table.Texts[0].IsNull())
      KOVOxaEnumLoadMsgCatalog();
    // The limit is higher than in GetComponentString: the translated texts are read up to
    // KOVOxaComponentLast + 4, the rows there only up to + 1.
    KOVOXA_CHECK((unsigned)iComponent > (unsigned)KOVOxaComponentLast + 4,
                 KOVOxaErrorTypeINVALID_CONDITION,
                 "!(iComponent >= 0 && iComponent <= KOVOxaComponentLast+4)");
    oText = table.Texts[iComponent];
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
