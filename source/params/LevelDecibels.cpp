#include "LevelDecibels.h"

#include "PortableMath.h"

#include <algorithm>
#include <cstring>

// Found by comparing the texts of every float level in [0, 1] (g = 1.6 v²) made with either logarithm; the
// comment gives the kept text and the one the correctly rounded logarithm would make.
const KeptLogarithm kKeptLogarithms[] = {
    { 0x380d4e45u, 0xc08f1eb8u }, // -89.4 dB, not -89.5 dB
    { 0x38176973u, 0xc08e28f6u }, // -88.9 dB, not -88.8 dB
    { 0x38241e90u, 0xc08d0a3eu }, // -88.2 dB, not -88.1 dB
    { 0x382bdab2u, 0xc08c6666u }, // -87.8 dB, not -87.7 dB
    { 0x3831e4b3u, 0xc08beb86u }, // -87.5 dB, not -87.4 dB
    { 0x38479987u, 0xc08a51ecu }, // -86.5 dB, not -86.4 dB
    { 0x3849e939u, 0xc08a28f6u }, // -86.4 dB, not -86.3 dB
    { 0x388515d3u, 0xc08651ecu }, // -84.0 dB, not -83.9 dB
    { 0x3891ecd1u, 0xc0850a3eu }, // -83.2 dB, not -83.1 dB
    { 0x38939d66u, 0xc084e148u }, // -83.1 dB, not -83.0 dB
    { 0x3898cd6eu, 0xc0846666u }, // -82.8 dB, not -82.7 dB
    { 0x38a3bb0eu, 0xc08370a4u }, // -82.2 dB, not -82.1 dB
    { 0x38ad6eb0u, 0xc082a3d7u }, // -81.7 dB, not -81.6 dB
    { 0x38b178d7u, 0xc08251ecu }, // -81.5 dB, not -81.4 dB
    { 0x3907dcdau, 0xc078ccccu }, // -77.8 dB, not -77.7 dB
    { 0x390e43fbu, 0xc0778520u }, // -77.4 dB, not -77.3 dB
    { 0x390fe9b1u, 0xc0773334u }, // -77.2 dB, not -77.3 dB
    { 0x391bfdbbu, 0xc074f5c2u }, // -76.5 dB, not -76.6 dB
    { 0x3929153bu, 0xc072b852u }, // -75.8 dB, not -75.9 dB
    { 0x392d057fu, 0xc072147au }, // -75.6 dB, not -75.7 dB
    { 0x394da2edu, 0xc06d47aeu }, // -74.2 dB, not -74.1 dB
    { 0x3985fd3du, 0xc065eb86u }, // -71.9 dB, not -71.8 dB
    { 0x398c4dceu, 0xc064a3d8u }, // -71.5 dB, not -71.4 dB
    { 0x398dedb9u, 0xc06451ecu }, // -71.4 dB, not -71.3 dB
    { 0x399d6c6fu, 0xc06170a4u }, // -70.4 dB, not -70.5 dB
    { 0x39bf74dbu, 0xc05c0000u }, // -68.8 dB, not -68.7 dB
    { 0x39c62f42u, 0xc05b0a3eu }, // -68.5 dB, not -68.4 dB
    { 0x3a073842u, 0xc0526666u }, // -65.8 dB, not -65.7 dB
    { 0x3a08c915u, 0xc052147au }, // -65.6 dB, not -65.7 dB
    { 0x3a0d97a6u, 0xc0511eb8u }, // -65.3 dB, not -65.4 dB
    { 0x3a0f3b5eu, 0xc050ccceu }, // -65.3 dB, not -65.2 dB
    { 0x3a1ede87u, 0xc04deb86u }, // -64.4 dB, not -64.3 dB
    { 0x3a2c33e3u, 0xc04bae14u }, // -63.6 dB, not -63.7 dB
    { 0x3a53db05u, 0xc045eb86u }, // -61.9 dB, not -61.8 dB
    { 0x3a887622u, 0xc03ee148u }, // -59.7 dB, not -59.6 dB
    { 0x3a908c1eu, 0xc03d47aeu }, // -59.2 dB, not -59.1 dB
    { 0x3a93ea0du, 0xc03ca3d6u }, // -58.9 dB, not -59.0 dB
    { 0x3ac53f31u, 0xc034a3d7u }, // -56.5 dB, not -56.4 dB
    { 0x3af2aaa5u, 0xc02ee148u }, // -54.7 dB, not -54.6 dB
    { 0x3b1a84b1u, 0xc02828f6u }, // -52.6 dB, not -52.5 dB
    { 0x3b23ac8fu, 0xc0268f5cu }, // -52.0 dB, not -52.1 dB
    { 0x3b37a532u, 0xc0235c2au }, // -51.1 dB, not -51.0 dB
    { 0x3b648ca5u, 0xc01d47aeu }, // -49.2 dB, not -49.1 dB
    { 0x3b6c94bfu, 0xc01c51ecu }, // -48.9 dB, not -48.8 dB
    { 0x3b833474u, 0xc01970a4u }, // -48.0 dB, not -47.9 dB
    { 0x3b87d0d0u, 0xc0187ae2u }, // -47.7 dB, not -47.6 dB
    { 0x3b8c96acu, 0xc017851fu }, // -47.4 dB, not -47.3 dB
    { 0x3b8e376au, 0xc0173334u }, // -47.3 dB, not -47.2 dB
    { 0x3bbb7a55u, 0xc00f851eu }, // -44.8 dB, not -44.9 dB
    { 0x3bcb365cu, 0xc00d47aeu }, // -44.2 dB, not -44.1 dB
    { 0x3bcd90bcu, 0xc00cf5c3u }, // -44.1 dB, not -44.0 dB
    { 0x3c22e64cu, 0xc00028f6u }, // -40.1 dB, not -40.0 dB
    { 0x3c30923bu, 0xbffbd70au }, // -39.3 dB, not -39.4 dB
    { 0x3c36c6bcu, 0xbff9eb86u }, // -39.1 dB, not -39.0 dB
    { 0x3c768efbu, 0xbfe947aeu }, // -36.5 dB, not -36.4 dB
    { 0x3c85a030u, 0xbfe4ccccu }, // -35.8 dB, not -35.7 dB
    { 0x3c97aaa6u, 0xbfddc290u }, // -34.7 dB, not -34.6 dB
    { 0x3c996c3du, 0xbfdd1eb8u }, // -34.5 dB, not -34.6 dB
    { 0x3ca28380u, 0xbfd9eb86u }, // -34.1 dB, not -34.0 dB
    { 0x3cb8746eu, 0xbfd2e148u }, // -33.0 dB, not -32.9 dB
    { 0x3cbeefdbu, 0xbfd0f5c2u }, // -32.6 dB, not -32.7 dB
    { 0x3d03c87eu, 0xbfbf0a3eu }, // -29.9 dB, not -29.8 dB
    { 0x3d0ed7e3u, 0xbfba8f5cu }, // -29.1 dB, not -29.2 dB
    { 0x3d2045dau, 0xbfb428f6u }, // -28.2 dB, not -28.1 dB
    { 0x3d24018fu, 0xbfb2e148u }, // -28.0 dB, not -27.9 dB
    { 0x3d27d387u, 0xbfb1999au }, // -27.8 dB, not -27.7 dB
    { 0x3d380491u, 0xbfac7ae2u }, // -27.0 dB, not -26.9 dB
    { 0x3d8cdfaau, 0xbf94ccceu }, // -23.3 dB, not -23.2 dB
    { 0x3d9a7707u, 0xbf8fae14u }, // -22.4 dB, not -22.5 dB
    { 0x3d9c40eau, 0xbf8f0a3eu }, // -22.4 dB, not -22.3 dB
    { 0x3d9e101au, 0xbf8e6666u }, // -22.2 dB, not -22.3 dB
    { 0x3e04ada7u, 0xbf633332u }, // -17.7 dB, not -17.8 dB
    { 0x3e0636f4u, 0xbf61eb86u }, // -17.7 dB, not -17.6 dB
    { 0x3e095747u, 0xbf5f5c28u }, // -17.4 dB, not -17.5 dB
    { 0x3e215c8bu, 0xbf4d70a4u }, // -16.0 dB, not -16.1 dB
    { 0x3e28f75cu, 0xbf4851ecu }, // -15.7 dB, not -15.6 dB
    { 0x3e572dd6u, 0xbf2d70a4u }, // -13.6 dB, not -13.5 dB
    { 0x3e59abb3u, 0xbf2c28f6u }, // -13.5 dB, not -13.4 dB
    { 0x3e845d32u, 0xbf166666u }, // -11.8 dB, not -11.7 dB
    { 0x3e8dd4a2u, 0xbf0eb853u }, // -11.2 dB, not -11.1 dB
    { 0x3e963c0fu, 0xbf0851ecu }, // -10.7 dB, not -10.6 dB
    { 0x3ea6a2eeu, 0xbef99998u }, // -9.7 dB, not -9.8 dB
    { 0x3ea890e5u, 0xbef70a3eu }, // -9.7 dB, not -9.6 dB
    { 0x3eb8d436u, 0xbee28f5cu }, // -8.9 dB, not -8.8 dB
    { 0x3fa2129fu, 0x3dd1eb86u }, // 2.1 dB, not 2.0 dB
    { 0x3fc9b3afu, 0x3e4a3d71u }, // 4.0 dB, not 3.9 dB
};

const int kNumKeptLogarithms = (int) (sizeof (kKeptLogarithms) / sizeof (kKeptLogarithms[0]));

float levelDecibels (float gain)
{
    unsigned bits;
    std::memcpy (&bits, &gain, sizeof bits);
    const KeptLogarithm* end = kKeptLogarithms + kNumKeptLogarithms;
    const KeptLogarithm* kept = std::lower_bound (kKeptLogarithms, end, bits,
                                                  [] (const KeptLogarithm& k, unsigned b) { return k.gainBits < b; });
    float logarithm;
    if (kept != end && kept->gainBits == bits)
        std::memcpy (&logarithm, &kept->log10Bits, sizeof logarithm);
    else
        logarithm = pmath::log10 (gain);
    return 20.0f * logarithm;
}
