#pragma once
// The pass the rules reader's content handler is in. The values are not in pass order.
enum KOVOxaPhysicalDescriptionActiveStep {
  KOVOxaPhysicalDescriptionActiveStep_Link = 0,            // third pass running
  KOVOxaPhysicalDescriptionActiveStep_Count = 1,           // first pass running (initial step)
  KOVOxaPhysicalDescriptionActiveStep_LinkDone = 2,        // third pass finished
  KOVOxaPhysicalDescriptionActiveStep_CountDone = 3,       // first pass finished
  KOVOxaPhysicalDescriptionActiveStep_Instanciate = 4,     // second pass running
  KOVOxaPhysicalDescriptionActiveStep_InstanciateDone = 5, // second pass finished
};
