#pragma once
// The 90 parameters of the synthesizer: one static row each, in host order.
// A row's position is the parameter's index everywhere (host, engine, presets).

#include <string>

enum class ParamKind : int
{
    Float = 0,
    Choice = 1,
    Int = 2,
    Bool = 3
};

enum class DisplayRule : int
{
    Percent = 0,
    BipolarPercent = 1,
    LevelDb = 2,
    Cutoff = 3,
    HighPass = 4,
    EnvTime = 5,
    AttackTime = 6,
    LfoRate = 7,
    LfoDelay = 8,
    Cents = 9,
    GlideTime = 10,
    Plain = 11
};

struct ParamDef
{
    const char* id;
    const char* name;
    const char* label;
    ParamKind kind;
    float min;
    float max;
    float def;
    const char* choices;
    DisplayRule rule;
};

constexpr int kNumParams = 90;
extern const ParamDef kParams[kNumParams];

// Index of each row, named after its identifier.
namespace P
{
enum Index : int
{
    master,
    keymode,
    poly,
    unison,
    uni_detune,
    uni_spread,
    porta,
    porta_mode,
    porta_type,
    bend_range,
    bend_vcf,
    mod_vib,
    mod_vcf,
    drift,
    variance,
    lfo_wave,
    lfo_rate,
    lfo_sync,
    lfo_div,
    lfo_delay,
    lfo_mode,
    d1_range,
    d1_wave,
    d1_tune,
    d1_lfo,
    d1_env,
    d2_range,
    d2_wave,
    d2_tune,
    d2_fine,
    d2_lfo,
    d2_env,
    xmod,
    xmod_depth,
    pw,
    pwm,
    pwm_src,
    dco_env_src,
    dco_dyn,
    mix_d1,
    mix_d2,
    mix_sub,
    sub_type,
    mix_noise,
    mix_env,
    mix_env_src,
    mix_dyn,
    hpf,
    boost,
    vcf_freq,
    vcf_res,
    vcf_slope,
    vcf_env,
    vcf_env_src,
    vcf_lfo,
    vcf_key,
    vcf_dyn,
    vcf_drive,
    vca_mode,
    vca_level,
    vca_dyn,
    e1_a,
    e1_d,
    e1_s,
    e1_r,
    e1_key,
    e2_a,
    e2_d,
    e2_s,
    e2_r,
    e2_key,
    chorus,
    chorus_depth,
    arp_on,
    arp_mode,
    arp_range,
    arp_rate,
    arp_gate,
    arp_hold,
    dly_on,
    dly_time,
    dly_fb,
    dly_mix,
    dly_tone,
    dly_ping,
    rev_on,
    rev_size,
    rev_damp,
    rev_mix,
    warmth
};
}

// Index of the row with this identifier, or −1.
int findParam (const std::string& id);

// Number of entries of a Choice row's list (0 for other rows).
int choiceCount (int index);
// Entry n of a Choice row's list, or "?" when there is no such entry.
std::string choiceText (int index, int n);

// Value text of a real value, as the host and the editor show it.
std::string formatParamValue (int index, float value);
// Real value of a text typed for a Float parameter.
float parseParamText (int index, const std::string& text);
// "%.0f ms" below one second, "%.2f s" from one second on.
std::string formatTime (float seconds);

// Rounding half away from zero, as used for choice indices and integer values.
int roundParam (float v);
