#pragma once
// Complex numbers of the mathematics library: a real part followed by an imaginary part, with
// no padding (16 bytes for KOVMathComplex, 8 for KOVMathComplexf). Streams copy the two parts as
// they lie in the object, in that order.

class KOVMathComplex {
public:
  KOVMathComplex() = default;
  KOVMathComplex(double iReal, double iImaginary) : _Real(iReal), _Imaginary(iImaginary) {}
  double Real() const { return _Real; }
  double Imaginary() const { return _Imaginary; }
  void SetReal(double iReal) { _Real = iReal; }
  void SetImaginary(double iImaginary) { _Imaginary = iImaginary; }
  bool operator==(const KOVMathComplex& iOther) const {
    return _Real == iOther._Real && _Imaginary == iOther._Imaginary;
  }
  bool operator!=(const KOVMathComplex& iOther) const { return !(*this == iOther); }

private:
  double _Real = 0.0;
  double _Imaginary = 0.0;
};

class KOVMathComplexf {
public:
  KOVMathComplexf() = default;
  KOVMathComplexf(float iReal, float iImaginary) : _Real(iReal), _Imaginary(iImaginary) {}
  float Real() const { return _Real; }
  float Imaginary() const { return _Imaginary; }
  void SetReal(float iReal) { _Real = iReal; }
  void SetImaginary(float iImaginary) { _Imaginary = iImaginary; }
  bool operator==(const KOVMathComplexf& iOther) const {
    return _Real == iOther._Real && _Imaginary == iOther._Imaginary;
  }
  bool operator!=(const KOVMathComplexf& iOther) const { return !(*this == iOther); }

private:
  float _Real = 0.0f;
  float _Imaginary = 0.0f;
};

static_assert(sizeof(KOVMathComplex) == 16, "KOVMathComplex is two 8-byte parts");
static_assert(sizeof(KOVMathComplexf) == 8, "KOVMathComplexf is two 4-byte parts");
