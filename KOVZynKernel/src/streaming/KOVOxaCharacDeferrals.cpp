// The characteristics of a data block that wait for their values before taking their count.
#include "streaming/KOVOxaCharacDeferrals.h"

#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelDataRootCharac.h"

#include <new>
#include <unordered_map>

namespace {
// One entry per characteristic still short of its count. Repeat must not be 0, because
// KOVOxaDeferredCharacCount answers 0 for a characteristic that is not waiting.
struct Waiting {
  unsigned int Repeat;
  bool CollectorRead; // a collector whose own record is read: it waits for the end of the block
};

// ioCharac takes iRepeat values, keeping those it holds.
HRESULT GrowToStoredCount(KOVOxaModelDataRootCharac* ioCharac, unsigned int iRepeat) {
  KOVOXA_GUARD;
  {
    // Type, value type, dimension and mode are handed back as they stand, so only the count
    // changes.
    KOVOXA_CALL(ioCharac->SetDataDefinition(
        ioCharac->GetDataMathematicalType(), ioCharac->GetDataValueType(),
        (int)ioCharac->GetDataMathematicalDimension(), (int)iRepeat,
        ioCharac->GetDataValuesDistributionMode()));
    KOVOXA_CHECK(!ioCharac->GetDataValuesArea(), KOVOxaErrorTypeNULL_POINTER, "_dataValuesArea");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}
} // namespace

// The keys are bare pointers that hold no reference, so an entry must be gone before its
// characteristic is.
struct KOVOxaCharacDeferrals {
  std::unordered_map<KOVOxaModelDataRootCharac*, Waiting> Repeats;
};

HRESULT KOVOxaDeferCharacCount(KOVOxaCharacDeferrals*& ioDeferrals,
                               KOVOxaModelDataRootCharac* ioCharac, unsigned int iRepeat) {
  KOVOXA_GUARD;
  {
    if (!ioDeferrals)
      ioDeferrals = new (std::nothrow) KOVOxaCharacDeferrals;
    KOVOXA_CHECK(!ioDeferrals, KOVOxaErrorTypeBAD_ALLOCATION, "_CharacDeferrals");
    // The exception is caught here and turned into a flag, so that a failed insertion is reported
    // as BAD_ALLOCATION like the failed new above.
    bool noted = true;
    try {
      // Noting the same characteristic again replaces its count and resets CollectorRead.
      ioDeferrals->Repeats[ioCharac] = Waiting{iRepeat, false};
    } catch (const std::bad_alloc&) {
      noted = false;
    }
    KOVOXA_CHECK(!noted, KOVOxaErrorTypeBAD_ALLOCATION, "_CharacDeferrals");
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

unsigned int KOVOxaDeferredCharacCount(const KOVOxaCharacDeferrals* iDeferrals,
                                       const KOVOxaModelDataRootCharac* iCharac) {
  if (!iDeferrals || iDeferrals->Repeats.empty())
    return 0;
  // The cast only matches the key type; the lookup changes nothing.
  const auto found = iDeferrals->Repeats.find(const_cast<KOVOxaModelDataRootCharac*>(iCharac));
  return found == iDeferrals->Repeats.end() ? 0 : found->second.Repeat;
}

HRESULT KOVOxaTakeDeferredCharacCount(KOVOxaCharacDeferrals* ioDeferrals,
                                      KOVOxaModelDataRootCharac* ioCharac) {
  KOVOXA_GUARD;
  {
    const unsigned int repeat = KOVOxaDeferredCharacCount(ioDeferrals, ioCharac);
    KOVOXA_CHECK(!repeat, KOVOxaErrorTypeINVALID_CONDITION, "_CharacDeferrals");
    // Forgotten before it grows, so a characteristic whose growth fails no longer counts as
    // waiting.
    ioDeferrals->Repeats.erase(ioCharac);
    KOVOXA_CALL(GrowToStoredCount(ioCharac, repeat));
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

void KOVOxaDeferCollectorCount(KOVOxaCharacDeferrals* ioDeferrals,
                               KOVOxaModelDataRootCharac* ioCharac) {
  if (!ioDeferrals)
    return;
  // Finding nothing is normal: a collector made with its full count at once was never noted.
  const auto found = ioDeferrals->Repeats.find(ioCharac);
  if (found != ioDeferrals->Repeats.end())
    found->second.CollectorRead = true;
}

HRESULT KOVOxaCompleteCharacDeferrals(KOVOxaCharacDeferrals* ioDeferrals,
                                      unsigned long long iDelivered) {
  KOVOXA_GUARD;
  {
    if (!ioDeferrals || ioDeferrals->Repeats.empty())
      return S_OK;
    unsigned long long pointers = 0;
    // The whole map is checked and summed before anything grows, so a refused block enlarges none
    // of them. Two collectors waiting for 300 and 500 pointers need 800 bytes delivered; with 700
    // the block fails.
    for (const auto& waiting : ioDeferrals->Repeats) {
      KOVOXA_CHECK(!waiting.second.CollectorRead, KOVOxaErrorTypeINVALID_CONDITION,
                   "!_CharacDeferrals->Repeats.empty()");
      pointers += waiting.second.Repeat;
    }
    KOVOXA_CHECK(pointers > iDelivered, KOVOxaErrorTypeINVALID_CONDITION,
                 "aValuesAreaSize > remaining");
    for (const auto& waiting : ioDeferrals->Repeats)
      KOVOXA_CALL(GrowToStoredCount(waiting.first, waiting.second.Repeat));
    ioDeferrals->Repeats.clear();
  }
  return S_OK;
  KOVOXA_RETURN_E_FAIL;
}

// Only the entries go; the object stays for the next block, while KOVOxaReleaseCharacDeferrals
// deletes it.
void KOVOxaClearCharacDeferrals(KOVOxaCharacDeferrals* ioDeferrals) {
  if (ioDeferrals)
    ioDeferrals->Repeats.clear();
}

void KOVOxaReleaseCharacDeferrals(KOVOxaCharacDeferrals*& ioDeferrals) {
  delete ioDeferrals;
  // Null again, so a later KOVOxaDeferCharacCount makes a new object.
  ioDeferrals = nullptr;
}
