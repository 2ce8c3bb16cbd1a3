#pragma once
// A rigid placement of the mathematics library: a 3x3 matrix followed by a translation vector,
// twelve coefficients in all. Default construction gives the identity.

class KOVMathTransformation {
public:
  KOVMathTransformation() = default;
  // iCoefficients: the matrix row by row, then the translation.
  explicit KOVMathTransformation(const double iCoefficients[12]) {
    for (int i = 0; i < 12; ++i)
      _Coefficients[i] = iCoefficients[i];
  }
  void GetCoefficients(double oCoefficients[12]) const {
    for (int i = 0; i < 12; ++i)
      oCoefficients[i] = _Coefficients[i];
  }
  int IsIdentity() const { return *this == KOVMathTransformation(); }
  bool operator==(const KOVMathTransformation& iOther) const {
    for (int i = 0; i < 12; ++i)
      if (_Coefficients[i] != iOther._Coefficients[i])
        return false;
    return true;
  }
  bool operator!=(const KOVMathTransformation& iOther) const { return !(*this == iOther); }

private:
  double _Coefficients[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};
