/*
 * Turns a word from a rules file into an int by a linear walk over a small constant table. The
 * caller picks the table that fits the attribute, because the same word can differ between tables:
 * "SET" is 0 among the data types and 16 among the values. The look-up reports absence through its
 * return value, not through a reserved number, since 0 is a real value in several tables. A table
 * needs no separate length, as its null row ends the walk.
 */
#pragma once
// The keyword tables of the rules file: each attribute value the reader knows, and the value it
// stands for. Keywords compare exactly, case included.
#include <cstring>

// In the closing row Keyword is null and Value is not read.
struct KOVOxaPhysicalDescriptionKeyword {
  const char* Keyword;
  int Value;
};

// The value of iText in a table ending with a null keyword; false when it is not there.
inline bool KOVOxaFindKeyword(const KOVOxaPhysicalDescriptionKeyword* iTable, const char* iText,
                              int& oValue) {
  // The stop test reads the row's Keyword, so a table without its null row would be read past its
  // end. iText must not be null, as strcmp reads it.
  for (; iTable->Keyword; ++iTable)
    if (std::strcmp(iTable->Keyword, iText) == 0) {
      oValue = iTable->Value;
      return true;
    }
  // oValue keeps what the caller had in it, so the return value has to be tested first.
  return false;
}

constexpr KOVOxaPhysicalDescriptionKeyword KOVOxaDataTypeKeywords[] = {
    {"SET", 0}, {"ENTITY", 1}, {"CHARACTERISTIC", 2}, {nullptr, 0}};

constexpr KOVOxaPhysicalDescriptionKeyword KOVOxaValueKeywords[] = {{"CHARACTER", 0},
                                                                    {"SHORT", 1},
                                                                    {"INTEGER", 2},
                                                                    {"REAL", 3},
                                                                    {"DOUBLE", 4},
                                                                    {"REALCOMPLEX", 5},
                                                                    {"DOUBLECOMPLEX", 6},
                                                                    {"POINTER", 7},
                                                                    {"NODE", 8},
                                                                    {"ELEMENT", 9},
                                                                    {"MATERIAL", 10},
                                                                    {"AXIS", 11},
                                                                    {"PROPERTY", 12},
                                                                    {"RESTRAINT", 13},
                                                                    {"LOAD", 14},
                                                                    {"MASS", 15},
                                                                    {"SET", 16},
                                                                    {"GROUP", 17},
                                                                    {"EXPRESSION", 18},
                                                                    {"VIRTUALNODE", 19},
                                                                    {"VIRTUALELEMENT", 20},
                                                                    {"BOUNDARYCONDITION", 21},
                                                                    {"UNDEFINED", 22},
                                                                    {nullptr, 0}};

constexpr KOVOxaPhysicalDescriptionKeyword KOVOxaMathTypeKeywords[] = {
    {"SCALAR", 0},      {"VECTOR", 1},   {"SYMMETRICALTENSOR", 2}, {"TENSOR", 3},
    {"EIGENVALUES", 4}, {"BITARRAY", 5}, {"UNDEFINED", 6},         {nullptr, 0}};

// The values have gaps (2, 4 and 7 have no keyword), so a row's index cannot stand in for its
// value: "DOF" is the third row and gives 3.
constexpr KOVOxaPhysicalDescriptionKeyword KOVOxaPositionKeywords[] = {
    {"NODE", 0},         {"ELEMENT", 1},         {"DOF", 3},  {"EDGE", 5}, {"FACE", 6},
    {"VIRTUAL_NODE", 8}, {"VIRTUAL_ELEMENT", 9}, {nullptr, 0}};

// "NONE" is found and gives 0, which differs from an unknown word, where the look-up returns
// false.
constexpr KOVOxaPhysicalDescriptionKeyword KOVOxaApplyToDimensionKeywords[] = {
    {"NONE", 0}, {"1D", 1}, {"2D", 2}, {"3D", 3}, {nullptr, 0}};

// These values are far from consecutive. In binary, 63 contains the three bits of 7, while 31488
// shares no bit with either.
constexpr KOVOxaPhysicalDescriptionKeyword KOVOxaDofKeywords[] = {
    {"BALL_JOIN", 7}, {"CLAMP", 63}, {"FLUID", 31488}, {nullptr, 0}};
