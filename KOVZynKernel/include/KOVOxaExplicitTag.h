#pragma once
// A data root named across field models: its data tag, and the model ID under which its field
// model is registered in the link manager of the model that holds the tag (-1 for none).
struct KOVOxaExplicitTag {
  unsigned int _DataTag;
  int _ModelID;
};
static_assert(sizeof(KOVOxaExplicitTag) == 8, "an explicit tag is two 32-bit values");
