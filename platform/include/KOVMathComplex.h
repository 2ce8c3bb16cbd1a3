#pragma once
// Complex numbers of the mathematics library: a real part followed by an imaginary part, with
// no padding (16 bytes for KOVMathComplex, 8 for KOVMathComplexf). Streams copy the two parts as
// they lie in the object, in that order.

class KOVMathComplex {
public:
  KOVMathComplex() = default;
  KOVMathComplex(double iReal, double iImaginary) : _Re(iReal), _Im(iImaginary) {}
  double Real() const { return _Re; }
  double Imaginary() const { return _Im; }
  void SetReal(double iReal) { _Re = iReal; }
  void SetImaginary(double iImaginary) { _Im = iImaginary; }
  bool operator==(const KOVMathComplex& iOther) const {
    return _Re == iOther._Re && _Im == iOther._Im;
  }
  bool operator!=(const KOVMathComplex& iOther) const { return !(*this == iOther); }

private:
  double _Re = 0.0;
  double _Im = 0.0;
};

class KOVMathComplexf {
public:
  KOVMathComplexf() = default;
  KOVMathComplexf(float iReal, float iImaginary) : _Re(iReal), _Im(iImaginary) {}
  float Real() const { return _Re; }
  float Imaginary() const { return _Im; }
  void SetReal(float iReal) { _Re = iReal; }
  void SetImaginary(float iImaginary) { _Im = iImaginary; }
  bool operator==(const KOVMathComplexf& iOther) const {
    return _Re == iOther._Re && _Im == iOther._Im;
  }
  bool operator!=(const KOVMathComplexf& iOther) const { return !(*this == iOther); }

private:
  float _Re = 0.0f;
  float _Im = 0.0f;
};

static_assert(sizeof(KOVMathComplex) == 16, "KOVMathComplex is two 8-byte parts");
static_assert(sizeof(KOVMathComplexf) == 8, "KOVMathComplexf is two 4-byte parts");
