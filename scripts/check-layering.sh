#!/usr/bin/env bash
# Fails when an include runs from a lower layer to a higher one. The layers, lowest first:
#   platform < foundations < model, rules < streaming, and src/KOVZynKernelLoad.cpp above all.
# platform includes no kernel header; foundations no model, rules or streaming header, except
# the error record's own source, which reads the display switch the field model keeps; rules no
# model header; model no rules header (it is handed the rules directory, declared only) and no
# streaming header.
# Tests, benchmarks, fuzz targets and examples include public headers only.
# A kernel header belongs to the layer of the source named after it (src/<layer>/X.cpp for
# include/X.h or src/<layer>/X.h); the few headers without one are listed below.
# Usage: scripts/check-layering.sh   (exit 0 when clean, 1 with one line per include refused)
set -euo pipefail
cd "$(dirname "$0")/.."
kernel=KOVZynKernel

declare -A layer=(
  [KOVOxaEnumerations.h]=foundations [KOVOxaErrorMacros.h]=foundations
  [KOVOxaErrorType.h]=foundations [KOVOxaTraces.h]=foundations
  [KOVOxaValueSize.h]=foundations [KOVZynKernelExport.h]=foundations
  [KOVZynSmartArrayOfInt.h]=foundations [KOVZynSmartArrayOfExplicitPtr.h]=foundations
  [KOVZynSmartArrayOfReferencePathPtr.h]=foundations [KOVListPtrKOVZynGroupContent.h]=foundations
  [KOVIZynMeshProvider.h]=model [KOVIZynReferencePathManager.h]=model
  [KOVIZynExternalDataFactories.h]=model
  [KOVOxaExplicitTag.h]=model [KOVOxaModelClassType.h]=model
  [KOVOxaModelFieldModelHandler.h]=model [KOVOxaModelFieldModelInfos.h]=model
  [KOVOxaModelListIteratorRoot.h]=model
  [KOVOxaModelListPyxIterator.h]=model [KOVOxaModelListScanner.h]=model
  [KOVOxaModelRootHandler.h]=model [KOVSimulationFieldModelType.h]=model
  [KOVOxaExplicitVersion.h]=streaming
  [KOVOxaPhysicalDescriptionEnumerations.h]=rules [KOVOxaPhysicalDescriptionActiveStep.h]=rules
  # The typed stream interface: the sequence of int streams itself through it; streaming
  # implements it.
  [KOVOxaStream.h]=foundations
)
for sub in foundations model rules streaming; do
  for f in "$kernel"/src/"$sub"/*.cpp "$kernel"/src/"$sub"/*.h; do
    [ -e "$f" ] || continue
    b=$(basename "$f")
    layer[${b%.*}.h]=$sub
  done
done

# What a file of each layer may include from the kernel (by the included header's layer).
allowed() {
  case "$1:$2" in
  foundations:foundations | model:foundations | model:model | rules:foundations | rules:rules)
    return 0 ;;
  streaming:*) return 0 ;;
  *) return 1 ;;
  esac
}
# The includes that the layers' own reasons force (file:header).
exceptions=(
  "$kernel/src/foundations/KOVOxaErrors.cpp:KOVOxaModelFieldModel.h"
  # The mesh services and the renumbering ask the rules directory they are handed for the
  # numbers and identities of the mesh's physical types.
  "$kernel/src/model/KOVOxaModelFieldModelMesh.cpp:KOVOxaPhysicalDescriptionDirectory.h"
  "$kernel/src/model/KOVOxaModelFieldModelRenumber.cpp:KOVOxaPhysicalDescriptionDirectory.h"
)

status=0
refuse() {
  echo "layering: $1 ($2) includes $3 ($4)"
  status=1
}

# Platform: no kernel header at all.
while IFS=: read -r file _ text; do
  h=$(sed -n 's/.*#include "\([^"]*\)".*/\1/p' <<<"$text")
  h=${h##*/}
  if [ -e "$kernel/include/$h" ] || ls "$kernel"/src/*/"$h" >/dev/null 2>&1; then
    refuse "$file" platform "$h" kernel
  fi
done < <(grep -rn '#include "' platform || true)

# Tests, benchmarks, fuzz targets and examples see the library as a host does: public headers
# only (their own helpers, such as tests/rules/RulesTestBuilder.h, are theirs to share).
while IFS=: read -r file _ text; do
  h=$(sed -n 's/.*#include "\([^"]*\)".*/\1/p' <<<"$text")
  # A path found beside the including file is that host side's own helper.
  [ -e "$(dirname "$file")/$h" ] && continue
  if [ -e "$kernel/src/$h" ] || ls "$kernel"/src/*/"${h##*/}" >/dev/null 2>&1; then
    refuse "$file" host "$h" private
  fi
done < <(grep -rn '#include "' tests bench fuzz examples || true)

# Kernel sources and headers.
files=$(ls "$kernel"/include/*.h "$kernel"/src/*/*.cpp "$kernel"/src/*/*.h)
for file in $files; do
  b=$(basename "$file")
  own=${layer[${b%.*}.h]:-}
  if [ -z "$own" ]; then
    echo "layering: $file has no layer: add it to the table in $0"
    status=1
    continue
  fi
  while read -r h; do
    h=${h##*/}
    dep=${layer[$h]:-}
    [ -n "$dep" ] || continue # a platform or system header
    allowed "$own" "$dep" && continue
    [[ " ${exceptions[*]} " == *" $file:$h "* ]] && continue
    refuse "$file" "$own" "$h" "$dep"
  done < <(sed -n 's/^[[:space:]]*#include "\([^"]*\)".*/\1/p' "$file")
done
exit $status
