// The vector routine sets' one body: every operation written once over a small traits type V that
// names a register of V::kPixels pixels and the handful of instructions the body needs. Each
// instruction set includes this file into its own source, compiled for that set alone, with its
// traits; so the SSE2 and AVX2 sets run the same steps and give the same bytes (the reference's,
// byte 3 included).
//
// Include it after <cstdint> and <cstring>, and in a source compiled for wider instructions only
// after switching them on: everything here is a template on V, so each set gets its own copies and
// nothing compiled for one set can reach the other.
//
// The traits give: Vec, kPixels; Load, Store, StoreAligned, Zero, Set1x8, Set1x16, Set1x32,
// Lanes16(c0, c1, c2, c3) (the four values on the four channels of every pixel); And, Or, AndNot,
// Xor; Unpack8Low/High(a, b) (bytes of a and b interleaved into 16-bit lanes: low lanes hold the
// low byte from a); Add8, AddSaturateU8, SubSaturateU8, MinU8, Equal8; Add16, Sub16, ShiftLeft16<n>,
// ShiftRight16<n>, ShiftRightArith16<n>, MulHigh16, MulHighU16, MulLow16; PackU16, PackS16;
// ShiftRight32<n>, ShiftLeft32<n>, Add32, Equal32; WeightDwords (one weight byte a pixel as a
// 32-bit value a pixel); PackDwords (two registers of 32-bit values below 65536 to one of
// words, in pixel order); AllZero, AllOnes; ByteSigns (the top bit of every byte, byte 0 in bit 0); SpreadBytes (one
// weight byte a pixel onto the channel lanes of the low and high unpack, 0 on channel 3); SpreadDwords (one 32-bit
// value below 65536 a pixel likewise, with a given value on channel 3); single precision, one pixel a 32-bit lane:
// ToFloat, TruncToInt, Set1F, SubF, MulF, SqrtF; double precision, one pixel a 64-bit lane, kDoubles
// pixels at a time: VecD, LoadColours (bytes 2, 1, 0 times a single precision factor, each rounded to
// single precision), StoreColours (bytes 2, 1, 0 from three values truncated toward zero, byte 3
// kept), Set1D, AddD, SubD, MulD, DivD, MaxD, MinD, TruncD (toward zero), ToSingleD (rounded to
// single precision, as a double), EqualD, LessD, GreaterD, GreaterEqualD, SelectD(mask, a, b) and
// AllGrey (whether the kDoubles pixels from there all have three equal colour bytes). Optional:
// kHasByteSelect with SelectBytes(which, chosen, other); kHasByteMultiplyAdd with ByteWeights (one
// weight byte a pixel onto its colour bytes, 0 on byte 3), MultiplyAddBytes, MultiplyAddWords,
// LoadWeights (the weight bytes of one register of pixels, in the low bytes) and
// WeightsOfRegister<k> (of weight bytes in pixel order, those of the k-th register of pixels as
// ByteWeights gives them).
#pragma once

#include "engine/render/VectorSpanBlends.h"
#include "engine/render/VectorSpanMixes.h"
#include "engine/render/VectorSpanPixels.h"
#include "engine/render/VectorSpanSteps.h"
