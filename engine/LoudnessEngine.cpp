#include "LoudnessEngine.h"

#include <algorithm>
#include <cmath>

#include "DenormalGuard.h"
#include "WeightingFilters.h"

namespace {

constexpr unsigned kRequestResetIntegrated = 1u;
constexpr unsigned kRequestResetRange = 2u;
constexpr int kDisplayPeriod = 512;
// Input samples are bounded so that no later arithmetic can overflow; no real
// signal comes near (+120 dBFS).
constexpr float kInputLimit = 1.0e6f;
// The limiter's ceiling until the first block sets its own (-0.3 dBFS).
const double kProvisionalCeiling = std::pow(10.0, -0.3 / 20.0);

double LevelDb(double x) { return x <= 1e-12 ? -120.0 : 20.0 * std::log10(x); }
double Linear(float db) { return std::pow(10.0, static_cast<double>(db) / 20.0); }

float PeakOf(const float* x, int n) {
  float peak = 0.0f;
  for (int k = 0; k < n; ++k) peak = std::max(peak, std::abs(x[k]));
  return peak;
}

int FramesOf(double seconds, double fs) { return std::max(1, static_cast<int>(fs * seconds)); }

// Block loudness: the channels' energies added, divided by the frame count.
double BlockLoudness(double energy, int n) { return energy > 1e-20 ? 10.0 * std::log10(energy / n) - 0.691 : -200.0; }

}  // namespace

LoudnessEngine::LoudnessEngine() {
  for (auto& cell : mSpectrumCells) cell.store(kSpectrumFloorDb);
}

double LoudnessEngine::LoudnessOfMeanSquare(double meanSquare) {
  return meanSquare > 1e-10 ? 10.0 * std::log10(meanSquare) - 0.691 : kMeterFloor;
}

double LoudnessEngine::RingLoudness(const ChannelRing& ring, int channels) {
  double sum = 0.0;
  for (int c = 0; c < channels; ++c) sum += ring[c].SumOfSquares();
  return LoudnessOfMeanSquare(sum / ring[0].Length());
}

int LoudnessEngine::LatencySamples() const {
  if (!mPrepared) return LatencyFor(mSampleRate);
  return mOversampler.LatencySamples() + mLimiter.LookaheadBaseSamples() + mGuard.Latency();
}

int LoudnessEngine::LatencyFor(double sampleRate) {
  return Oversampler4x::LatencyFor(Oversampler4x::kHalfBandTaps, Oversampler4x::kHalfBandTaps) +
         TruePeakLimiter::LookaheadFor(4.0 * sampleRate) / 4 + TruePeakGuard::LatencyFor(sampleRate);
}

void LoudnessEngine::Prepare(double sampleRate, int maxFrames) {
  const double fs = sampleRate;
  mSampleRate = fs;
  mShelf = DesignKShelf(fs);
  mHighPass = DesignKHighPass(fs);
  mCWeight = DesignCWeightingSection(fs);
  for (auto* states : {&mShelfState, &mHighPassState, &mCState1, &mCState2, &mOutShelfState, &mOutHighPassState})
    states->fill(BiquadState{});

  mLen400 = FramesOf(0.4, fs);
  mLen3s = FramesOf(3.0, fs);
  mLen10s = FramesOf(10.0, fs);
  for (int c = 0; c < 2; ++c) {
    mRingK400[c].Assign(mLen400);
    mRingK3s[c].Assign(mLen3s);
    mRingK10s[c].Assign(mLen10s);
    mRingC400[c].Assign(mLen400);
    mRingC3s[c].Assign(mLen3s);
    mRingC10s[c].Assign(mLen10s);
    mRingOut3s[c].Assign(mLen3s);
  }

  mGatedSamplesK = mGatedSamplesC = 0;
  for (auto* h : {&mHistLraIn, &mHistLraOut, &mHistNormK, &mHistNormC, &mHistDisplayK, &mHistDisplayC}) h->Clear();
  mIntegratedNormK = mIntegratedNormC = mIntegratedDisplayK = mIntegratedDisplayC = kMeterFloor;
  mNormHistogramsChanged = mDisplayHistogramsChanged = false;
  mLraAccum = 0;
  mDisplayAccum = 0;
  mTickPeriod = FramesOf(0.1, fs);
  mFramesSincePrepare = 0;
  mTicks.resize(static_cast<std::size_t>(std::max(maxFrames, 0) / mTickPeriod + 2));
  for (auto* weighted : {&mWeightedK, &mWeightedC, &mWeightedOut})
    for (auto& channel : *weighted) channel.resize(static_cast<std::size_t>(std::max(maxFrames, 1)));
  mTickCount = 0;

  mRider.Reset();
  for (auto* value : {&mInputGainTarget, &mCeilingLinear}) value->Reset();
  mPeakHoldDecay.Reset();
  mInputGain = 1.0;
  mAppliedGain = 1.0;
  mPresentSamples = mSilentSamples = 0;
  mPresent = false;
  mBlockLoudness = -200.0;
  mPeakHoldInL = mPeakHoldInR = mPeakHoldOutL = mPeakHoldOutR = 0.0;
  mMomentaryK = mMomentaryC = mShortK = mShortC = mCustomK = mCustomC = kMeterFloor;
  mMaxFrames = maxFrames;

  mAnalyser.Prepare(fs, mSpectrumCells);
  mSnapshot.outputIntegrated.store(kMeterFloor);
  mCompressor.Prepare(fs);
  mOversampler.Prepare(2, maxFrames);
  mLimiter.Prepare(4.0 * fs, kProvisionalCeiling, 2);
  mGuard.Prepare(fs, kProvisionalCeiling, 2);
  mPrepared = true;
}

void LoudnessEngine::ResetIntegrated() noexcept {
  mResetRequests.fetch_or(kRequestResetIntegrated);
  mSnapshot.integrated.store(kMeterFloor);
  mSnapshot.measuredSamples.store(0);
}

void LoudnessEngine::ResetLoudnessRange() noexcept {
  mResetRequests.fetch_or(kRequestResetRange);
  mSnapshot.lraIn.store(0.0f);
  mSnapshot.lraOut.store(0.0f);
}

void LoudnessEngine::TakeResetRequests() noexcept {
  const unsigned requests = mResetRequests.exchange(0);
  if (requests & kRequestResetIntegrated) {
    mGatedSamplesK = mGatedSamplesC = 0;
    for (auto* h : {&mHistNormK, &mHistNormC, &mHistDisplayK, &mHistDisplayC}) h->Clear();
    mNormHistogramsChanged = mDisplayHistogramsChanged = true;
  }
  if (requests & kRequestResetRange) {
    mHistLraIn.Clear();
    mHistLraOut.Clear();
  }
}

void LoudnessEngine::Process(float* const* buffers, int channels, int frames, const EngineSettings& settings) noexcept {
  if (!mPrepared || frames <= 0 || frames > mMaxFrames || channels <= 0) return;
  const DenormalGuard denormals;
  const EngineSettings s = Cleaned(settings);
  const int ch = channels < 2 ? 1 : 2;
  const int n = frames;
  const bool cWeighted = IsCWeighted(s.mode);

  TakeResetRequests();
  mSnapshot.blockCounter.fetch_add(1);

  ApplyInputGain(buffers, ch, n, s.inputGain);
  const float inL = PeakOf(buffers[0], n);
  const float inR = ch >= 2 ? PeakOf(buffers[1], n) : inL;

  SetCustomWindow(s.customMs);
  mTickCount = PlanTicks(n);
  const BlockEnergy energy = WeightInput(buffers, ch, n);
  UpdatePresence(energy, cWeighted, n);
  UpdateLoudnessValues(ch);
  mSnapshot.custom.store(static_cast<float>(cWeighted ? mCustomC : mCustomK));

  RideGain(s, n);
  ApplyRiderGain(buffers, ch, n);

  const double compGr = s.compOn ? mCompressor.Process(buffers, ch, n, s.compThresh, s.compRatio, s.compAttack,
                                                       s.compRelease)
                                 : 0.0;
  mSnapshot.compGrDb.store(static_cast<float>(compGr));
  LimitTruePeaks(buffers, ch, n, s.ceiling);

  if (s.outputVol < 0.9999f)
    for (int c = 0; c < ch; ++c)
      for (int k = 0; k < n; ++k) buffers[c][k] *= s.outputVol;

  const float outL = PeakOf(buffers[0], n);
  const float outR = ch >= 2 ? PeakOf(buffers[1], n) : outL;
  mAnalyser.Feed(buffers[0], buffers[1], ch, n, mSpectrumCells);
  UpdatePeakHolds(inL, inR, outL, outR, n);
  UpdateDisplay(cWeighted, n);
  WeightOutput(buffers, ch, n);
  AddTicks();
  mFramesSincePrepare += n;
}

void LoudnessEngine::ApplyInputGain(float* const* buffers, int ch, int n, float inputGainDb) noexcept {
  const double target = mInputGainTarget.Get(inputGainDb, Linear);
  const double start = mInputGain;
  // Both arrays are cleaned, also the copy a mono caller passes, since the
  // oversampler runs both.
  for (int c = 0; c < 2; ++c) {
    float* x = buffers[c];
    const bool gained = c < ch;
    for (int k = 0; k < n; ++k) {
      const float in = std::isfinite(x[k]) ? x[k] : 0.0f;
      const float out = gained ? static_cast<float>(in * (start + (target - start) * k / n)) : in;
      x[k] = std::clamp(out, -kInputLimit, kInputLimit);
    }
  }
  mInputGain = target;
}

void LoudnessEngine::ApplyRiderGain(float* const* buffers, int ch, int n) noexcept {
  // A ramp from the previous block's gain, like the input gain's, so that a gain
  // step never lands on a block boundary as a click.
  const double target = mRider.Gain();
  const double start = mAppliedGain;
  for (int c = 0; c < ch; ++c)
    for (int k = 0; k < n; ++k) buffers[c][k] = static_cast<float>(buffers[c][k] * (start + (target - start) * k / n));
  mAppliedGain = target;
}

void LoudnessEngine::SetCustomWindow(float customMs) noexcept {
  // At least one frame, at most the 10 s ring.
  const double wanted = static_cast<double>(customMs) * mSampleRate / 1000.0;
  const int frames = wanted >= 1.0 ? static_cast<int>(std::min(wanted, static_cast<double>(mLen10s))) : 1;
  for (int c = 0; c < 2; ++c) {
    mRingK10s[c].SetTailLength(frames);
    mRingC10s[c].SetTailLength(frames);
  }
}

void LoudnessEngine::UpdateLoudnessValues(int ch) noexcept {
  mMomentaryK = RingLoudness(mRingK400, ch);
  mShortK = RingLoudness(mRingK3s, ch);
  mMomentaryC = RingLoudness(mRingC400, ch);
  mShortC = RingLoudness(mRingC3s, ch);
  const double tail = mRingK10s[0].TailLength();
  double sumK = 0.0, sumC = 0.0;
  for (int c = 0; c < ch; ++c) {
    sumK += mRingK10s[c].TailSumOfSquares();
    sumC += mRingC10s[c].TailSumOfSquares();
  }
  mCustomK = LoudnessOfMeanSquare(sumK / tail);
  mCustomC = LoudnessOfMeanSquare(sumC / tail);
  if (mNormHistogramsChanged) {
    mIntegratedNormK = HistogramIntegrated(mHistNormK);
    mIntegratedNormC = HistogramIntegrated(mHistNormC);
    mNormHistogramsChanged = false;
  }
}

int LoudnessEngine::PlanTicks(int n) noexcept {
  // A tick every mTickPeriod frames, at its exact frame, however long the block.
  int count = 0;
  for (int t = mTickPeriod - mLraAccum; t <= n; t += mTickPeriod) mTicks[count++].frame = t;
  mLraAccum = count > 0 ? n - mTicks[count - 1].frame : mLraAccum + n;
  return count;
}

LoudnessEngine::BlockEnergy LoudnessEngine::WeightInput(float* const* buffers, int ch, int n) noexcept {
  BlockEnergy e;
  for (int c = 0; c < ch; ++c) {
    BiquadState shelf = mShelfState[c], highPass = mHighPassState[c], c1 = mCState1[c], c2 = mCState2[c];
    double energyK = 0.0, energyC = 0.0;
    const float* x = buffers[c];
    float* weightedK = mWeightedK[c].data();
    float* weightedC = mWeightedC[c].data();
    for (int k = 0; k < n; ++k) {
      const double in = x[k];
      const double yK = BiquadStep(mHighPass, highPass, BiquadStep(mShelf, shelf, in));
      const double yC = BiquadStep(mCWeight, c2, BiquadStep(mCWeight, c1, in));
      energyK += yK * yK;
      energyC += yC * yC;
      weightedK[k] = static_cast<float>(yK);
      weightedC[k] = static_cast<float>(yC);
    }
    mShelfState[c] = shelf, mHighPassState[c] = highPass, mCState1[c] = c1, mCState2[c] = c2;
    e.k += energyK;
    e.c += energyC;
  }

  int begin = 0;
  for (int i = 0; i < mTickCount; ++i) {
    TickPoint& tick = mTicks[i];
    PushWeightedInput(ch, begin, tick.frame);
    begin = tick.frame;
    tick.momentaryK = RingLoudness(mRingK400, ch);
    tick.momentaryC = RingLoudness(mRingC400, ch);
    tick.shortK = RingLoudness(mRingK3s, ch);
    const std::int64_t filled = mFramesSincePrepare + tick.frame;
    tick.momentaryFull = filled >= mLen400;
    tick.shortFull = filled >= mLen3s;
  }
  PushWeightedInput(ch, begin, n);
  return e;
}

void LoudnessEngine::PushWeightedInput(int ch, int begin, int end) noexcept {
  const int count = end - begin;
  for (int c = 0; c < 2; ++c) {
    if (c < ch) {
      const float* k = mWeightedK[c].data() + begin;
      const float* cw = mWeightedC[c].data() + begin;
      mRingK400[c].Push(k, count), mRingK3s[c].Push(k, count), mRingK10s[c].Push(k, count);
      mRingC400[c].Push(cw, count), mRingC3s[c].Push(cw, count), mRingC10s[c].Push(cw, count);
    } else {
      // Absent channel: the positions move on, the stored samples stay.
      mRingK400[c].Skip(count), mRingK3s[c].Skip(count), mRingK10s[c].Skip(count);
      mRingC400[c].Skip(count), mRingC3s[c].Skip(count), mRingC10s[c].Skip(count);
    }
  }
}

void LoudnessEngine::WeightOutput(float* const* buffers, int ch, int n) noexcept {
  for (int c = 0; c < ch; ++c) {
    BiquadState shelf = mOutShelfState[c], highPass = mOutHighPassState[c];
    const float* x = buffers[c];
    float* weighted = mWeightedOut[c].data();
    for (int k = 0; k < n; ++k)
      weighted[k] = static_cast<float>(BiquadStep(mHighPass, highPass, BiquadStep(mShelf, shelf, x[k])));
    mOutShelfState[c] = shelf, mOutHighPassState[c] = highPass;
  }
  int begin = 0;
  for (int i = 0; i <= mTickCount; ++i) {
    const int end = i < mTickCount ? mTicks[i].frame : n;
    for (int c = 0; c < 2; ++c) {
      if (c < ch) {
        mRingOut3s[c].Push(mWeightedOut[c].data() + begin, end - begin);
      } else {
        mRingOut3s[c].Skip(end - begin);
      }
    }
    if (i < mTickCount) mTicks[i].shortOut = RingLoudness(mRingOut3s, ch);
    begin = end;
  }
}

void LoudnessEngine::UpdatePresence(const BlockEnergy& e, bool cWeighted, int n) noexcept {
  const double lK = BlockLoudness(e.k, n);
  const double lC = BlockLoudness(e.c, n);
  if (lK > kAbsoluteGateLufs) mGatedSamplesK += n;
  if (lC > kAbsoluteGateLufs) mGatedSamplesC += n;
  mBlockLoudness = cWeighted ? lC : lK;
  mPresent = mBlockLoudness > kAbsoluteGateLufs;
  if (mPresent) {
    mPresentSamples += n;
    mSilentSamples = 0;
    mSnapshot.measuredSamples.fetch_add(n);
  } else {
    mSilentSamples += n;
    mPresentSamples = 0;
  }
  // After more than 0.2 s of silence the normaliser's integrated value starts afresh.
  if (mSilentSamples > static_cast<std::int64_t>(0.2 * mSampleRate)) {
    mGatedSamplesK = mGatedSamplesC = 0;
    mHistNormK.Clear();
    mHistNormC.Clear();
    mNormHistogramsChanged = true;
  }
}

void LoudnessEngine::RideGain(const EngineSettings& s, int n) noexcept {
  const bool cWeighted = IsCWeighted(s.mode);
  const auto q = static_cast<std::int64_t>(0.4 * mSampleRate);
  RiderInputs in;
  in.targetLufs = s.targetLufs;
  in.releaseMs = s.releaseMs;
  in.attackMs = s.attackMs;
  in.normalize = s.normalize;
  in.window = WindowOfMode(s.mode);
  in.present = mPresent;
  in.blockLoudness = mBlockLoudness;
  in.presentSamples = mPresentSamples;
  in.loudness = {cWeighted ? mMomentaryC : mMomentaryK, cWeighted ? mShortC : mShortK,
                 cWeighted ? mIntegratedNormC : mIntegratedNormK, cWeighted ? mCustomC : mCustomK};
  in.fill = {mLen400, mLen3s, q, mRingK10s[0].TailLength()};
  in.integratedValid = (cWeighted ? mGatedSamplesC : mGatedSamplesK) > q;
  in.frames = n;
  in.sampleRate = mSampleRate;
  mRider.Update(in);

  mSnapshot.faderDb.store(static_cast<float>(20.0 * std::log10(mRider.Gain())));
  for (int k = 0; k < kNumWindows; ++k)
    mSnapshot.modeFaderDb[k].store(static_cast<float>(20.0 * std::log10(mRider.ModeGain(k))));
}

void LoudnessEngine::LimitTruePeaks(float* const* buffers, int ch, int n, float ceilingDb) noexcept {
  // Every filter and delay line of the limiter path runs both channels. A mono block
  // sends its processed channel through both, so that no channel's history holds
  // unlimited audio when a stereo block follows.
  if (ch < 2) std::copy_n(buffers[0], n, buffers[1]);
  const double ceiling = mCeilingLinear.Get(ceilingDb, Linear);
  mLimiter.SetCeiling(ceiling);
  mGuard.SetCeiling(ceiling);
  mOversampler.Upsample(buffers, n);
  const double limiterGain = mLimiter.Process(mOversampler.Buffers4x(), 2, 4 * n);
  mOversampler.Downsample(buffers, n);
  const double guardGain = mGuard.Process(buffers, 2, n);
  mSnapshot.limiterGrDb.store(static_cast<float>(std::max(LevelDb(limiterGain * guardGain), -60.0)));
}

void LoudnessEngine::UpdatePeakHolds(float inL, float inR, float outL, float outR, int n) noexcept {
  const double decay = mPeakHoldDecay.Get(n, [this](int frames) { return std::exp(-frames / (0.12 * mSampleRate)); });
  const auto hold = [decay](double& held, float peak, std::atomic<float>& meter) {
    held = peak >= held ? peak : held * decay;
    meter.store(static_cast<float>(std::max<double>(LevelDb(held), kMeterFloor)));
  };
  hold(mPeakHoldInL, inL, mSnapshot.peakInL);
  hold(mPeakHoldOutL, outL, mSnapshot.peakOutL);
  hold(mPeakHoldInR, inR, mSnapshot.peakInR);
  hold(mPeakHoldOutR, outR, mSnapshot.peakOutR);
}

void LoudnessEngine::UpdateDisplay(bool cWeighted, int n) noexcept {
  mDisplayAccum += n;
  if (mDisplayAccum < kDisplayPeriod) return;
  mDisplayAccum = 0;
  if (mDisplayHistogramsChanged) {
    mIntegratedDisplayK = HistogramIntegrated(mHistDisplayK);
    mIntegratedDisplayC = HistogramIntegrated(mHistDisplayC);
    mDisplayHistogramsChanged = false;
  }
  const double integrated = cWeighted ? mIntegratedDisplayC : mIntegratedDisplayK;
  mSnapshot.momentary.store(static_cast<float>(cWeighted ? mMomentaryC : mMomentaryK));
  mSnapshot.shortTerm.store(static_cast<float>(cWeighted ? mShortC : mShortK));
  mSnapshot.integrated.store(static_cast<float>(integrated));
  mSnapshot.outputIntegrated.store(
      integrated <= -69.0 ? kMeterFloor : static_cast<float>(LevelDb(mRider.Gain()) + integrated));
}

void LoudnessEngine::AddTicks() noexcept {
  if (mTickCount == 0) return;
  for (int i = 0; i < mTickCount; ++i) {
    const TickPoint& tick = mTicks[i];
    if (tick.shortFull) {
      mHistLraIn.Add(tick.shortK);
      mHistLraOut.Add(tick.shortOut);
    }
    if (tick.momentaryFull) {
      mHistNormK.Add(tick.momentaryK);
      mHistNormC.Add(tick.momentaryC);
      mHistDisplayK.Add(tick.momentaryK);
      mHistDisplayC.Add(tick.momentaryC);
      mNormHistogramsChanged = mDisplayHistogramsChanged = true;
    }
  }
  mSnapshot.lraIn.store(RangeFromHistogram(mHistLraIn));
  mSnapshot.lraOut.store(RangeFromHistogram(mHistLraOut));
}
