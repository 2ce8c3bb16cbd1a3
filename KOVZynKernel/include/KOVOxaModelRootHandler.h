/*
 * One template supplies the handles, with the object class, class type and delete policy as its
 * parameters. BeginTransaction takes a reference and EndTransaction gives one back; copying,
 * assigning, nullifying, suppressing and destroying a handle go through these two, so the count
 * stays in the object and the handle keeps only the pointer. Arrow and star access assert that the
 * object is present and not killed, while the pointer conversion and GetAccess do not. A typed
 * handle made from a root handle checks the object's class type before it casts.
 */
#pragma once
// Counted handles to model objects. A handle is one pointer; a non-null pointer holds one
// reference. The last release deletes the object through its class type, except that a
// data-root handle leaves the data root alive while automatic deletion is off.
#include "KOVOxaErrorMacros.h"
#include "KOVOxaModelRoot.h"

#include <type_traits>

class KOVOxaModelDataRoot;
class KOVOxaModelList;
class KOVOxaModelHeader;
class KOVOxaModelListMember;
class KOVOxaModelListChained;
class KOVOxaModelListElement;
class KOVOxaModelDataExtension;
class KOVOxaModelListElementTarget;

struct KOVOxaModelHandlerDeleteAlways {
  static bool MayDelete() { return true; }
};
// The switch is read at the moment the count reaches 0. An object left alive then stays at count
// 0, and switching deletion back on does not delete it by itself; a later handle takes it to 1 and
// decides again on its own release.
struct KOVOxaModelHandlerDeleteWhenAuto {
  static bool MayDelete() { return KOVOxaModelRoot::_ManageAutoDelete != 0; }
};

template <class T, int ClassType, class DeletePolicy> class KOVOxaModelRootHandler_;
// The policy follows the handle, not the object: a data root whose last reference is released
// through this handle is deleted even while automatic deletion is off.
typedef KOVOxaModelRootHandler_<KOVOxaModelRoot, KOVOxaModelClassTypeRoot,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelRoot;

template <class T, int ClassType, class DeletePolicy> class KOVOxaModelRootHandler_ {
  // Removes the two checked conversions below from the root handle itself, for which the source is
  // its own type and plain copying applies.
  static constexpr bool IsRootHandle = std::is_same<T, KOVOxaModelRoot>::value;

public:
  KOVOxaModelRootHandler_() : _myObject(nullptr) {}
  KOVOxaModelRootHandler_(const KOVOxaModelRootHandler_& iOther) : _myObject(iOther._myObject) {
    BeginTransaction();
  }
  // Adds a reference of its own and does not take over one the caller holds. The const is dropped,
  // so a handle built on a const object gives modifiable access.
  KOVOxaModelRootHandler_(const T* iObject) : _myObject(const_cast<T*>(iObject)) {
    BeginTransaction();
  }
  // A null root handle gives a null handle without asserting. Otherwise the class type in the
  // object's header must be a kind of ClassType, because the static_cast checks nothing at run
  // time.
  template <bool B = !IsRootHandle, std::enable_if_t<B, int> = 0>
  KOVOxaModelRootHandler_(const KOVOxaModelRootHandler_KOVOxaModelRoot& iHandler)
      : _myObject(nullptr) {
    if (iHandler.IsNull())
      return;
    const KOVOxaModelRoot* aHandler = iHandler.GetSecuredAccess();
    KOVOXA_ASSERT((*aHandler).IsAKindOf((KOVOxaModelClassType)ClassType),
                  "(*aHandler).IsAKindOf(ClassType)");
    _myObject = static_cast<T*>(const_cast<KOVOxaModelRoot*>(aHandler));
    BeginTransaction();
  }
  ~KOVOxaModelRootHandler_() {
    EndTransaction();
    _myObject = nullptr;
  }

  KOVOxaModelRootHandler_& operator=(const KOVOxaModelRootHandler_& iOther) {
    if (this != &iOther)
      Assign(iOther._myObject);
    return *this;
  }
  KOVOxaModelRootHandler_& operator=(const T* iObject) {
    Assign(iObject);
    return *this;
  }
  template <bool B = !IsRootHandle, std::enable_if_t<B, int> = 0>
  KOVOxaModelRootHandler_& operator=(const KOVOxaModelRootHandler_KOVOxaModelRoot& iRightHandler) {
    if (iRightHandler.IsNull()) {
      Nullify();
      return *this;
    }
    const KOVOxaModelRoot* aRightHandler = iRightHandler.GetSecuredAccess();
    KOVOXA_ASSERT((*aRightHandler).IsAKindOf((KOVOxaModelClassType)ClassType),
                  "(*aRightHandler).IsAKindOf(ClassType)");
    Assign(static_cast<const T*>(aRightHandler));
    return *this;
  }

  int operator==(const KOVOxaModelRootHandler_& iOther) const {
    return _myObject == iOther._myObject;
  }
  int operator!=(const KOVOxaModelRootHandler_& iOther) const {
    return _myObject != iOther._myObject;
  }
  int operator==(const T* iObject) const { return _myObject == iObject; }
  int operator!=(const T* iObject) const { return _myObject != iObject; }

  // The pointer comes without a reference and may be null or killed; it stays usable only while
  // some handle keeps the object alive.
  operator T*() const { return _myObject; }
  T* GetAccess() const { return _myObject; }
  T* operator->() { return GetSecuredAccess(); }
  const T* operator->() const { return GetSecuredAccess(); }
  T& operator*() { return *GetSecuredAccess(); }
  const T& operator*() const { return *GetSecuredAccess(); }

  int IsNull() const { return _myObject == nullptr; }
  void Nullify() {
    EndTransaction();
    _myObject = nullptr;
  }
  // Data roots only: marks the object suppressed, lets the data root clean its relations, then
  // releases it as EndTransaction does and empties the handle.
  void Suppress(KOVSysSimpleHashTable* ioImpactedData) {
    if (!_myObject)
      return;
    // Runs while this handle still holds its reference, which is given back only afterwards.
    Root()->Suppress(ioImpactedData);
    EndTransaction();
    _myObject = nullptr;
  }

protected:
  void Assign(const T* iObject) {
    // Needed because the release comes first: with a count of 1, reassigning the same object would
    // drop it to 0, delete it, then add a reference to a dead object.
    if (_myObject == iObject)
      return;
    EndTransaction();
    _myObject = const_cast<T*>(iObject);
    BeginTransaction();
  }
  void BeginTransaction() const {
    if (_myObject)
      Root()->template InlineAddRef<ClassType>();
  }
  // Leaves the pointer in place, so the caller must replace or clear it at once, or the same
  // reference would be released twice. With two handles on an object, the first release returns 1
  // and stops; the second returns 0 and only then is the policy asked.
  void EndTransaction() const {
    if (!_myObject)
      return;
    if (Root()->template InlineRelease<ClassType>() == 0 && DeletePolicy::MayDelete())
      Root()->InternalDelete();
  }
  T* GetSecuredAccess() const {
    KOVOXA_ASSERT(_myObject != KOVOxaModelRootNULL && !Root()->IsKilled(),
                  "_myObject != KOVOxaModelRootNULL && !_myObject->IsKilled()");
    return _myObject;
  }

private:
  // The cast to the base needs the full definition of T, so code that uses a handle must include
  // the model class; the forward declarations above only serve the typedefs.
  KOVOxaModelRoot* Root() const { return static_cast<KOVOxaModelRoot*>(_myObject); }

  T* _myObject;

  // Handles of different classes are unrelated types; this lets a typed handle call the root
  // handle's protected GetSecuredAccess.
  template <class U, int C, class D> friend class KOVOxaModelRootHandler_;
};

// The only typedef here that consults the automatic deletion switch. In each typedef the class
// type must match the class, since the checked conversions cast on the strength of it.
typedef KOVOxaModelRootHandler_<KOVOxaModelDataRoot, KOVOxaModelClassTypeDataRoot,
                                KOVOxaModelHandlerDeleteWhenAuto>
    KOVOxaModelRootHandler_KOVOxaModelDataRoot;
typedef KOVOxaModelRootHandler_<KOVOxaModelList, KOVOxaModelClassTypeList,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelList;
typedef KOVOxaModelRootHandler_<KOVOxaModelHeader, KOVOxaModelClassTypeHeader,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelHeader;
typedef KOVOxaModelRootHandler_<KOVOxaModelListMember, KOVOxaModelClassTypeListMember,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelListMember;
typedef KOVOxaModelRootHandler_<KOVOxaModelListChained, KOVOxaModelClassTypeListChained,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelListChained;
typedef KOVOxaModelRootHandler_<KOVOxaModelListElement, KOVOxaModelClassTypeListElement,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelListElement;
typedef KOVOxaModelRootHandler_<KOVOxaModelDataExtension, KOVOxaModelClassTypeDataExtension,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelDataExtension;
typedef KOVOxaModelRootHandler_<KOVOxaModelListElementTarget, KOVOxaModelClassTypeListElementTarget,
                                KOVOxaModelHandlerDeleteAlways>
    KOVOxaModelRootHandler_KOVOxaModelListElementTarget;
