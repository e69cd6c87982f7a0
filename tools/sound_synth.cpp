// The game's sound synthesiser: turns a text recipe (assets/sound/*.txt) into a
// 16-bit mono 44100 Hz WAV file. Run by the asset build for every recipe:
//
//   sound_synth RECIPE.txt OUT.wav
//
// The recipe format is described in assets/sound/README.md. A recipe with a
// fault is reported as "FILE:LINE: error: WHAT" and the tool exits with 1, so
// the build stops at the recipe and not later at a missing file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Output rate in samples per second. Times in seconds become sample positions by multiplying with
// it, so 0.5 s is sample 22050, and a frequency divided by it is the share of a cycle that passes
// per sample.
constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;
// Upper bound for 'length', for a tone's start and duration, and for the seconds that 'beats'
// works out to. The message in Global spells the 120 out as text, so the two have to change
// together.
constexpr double MAX_SECONDS = 120.0;
constexpr double MIN_FREQ = 1.0;
constexpr double MAX_FREQ = 20000.0;

// A fault in a recipe, with the line it was found on (0: the file as a whole).
struct RecipeError : std::runtime_error
{
    int line;
    RecipeError(int atLine, const std::string& what) : std::runtime_error(what), line(atLine)
    {
    }
};

// The value picks the formula in RenderNote's inner loop; ParseWave maps the recipe's words onto
// it. A new wave needs an entry in both places.
enum class Wave
{
    SINE,
    SQUARE,
    SAW,
    TRIANGLE,
    NOISE
};

// One sound source of a voice. RenderNote gives each oscillator its own phase, adds their outputs
// weighted by gain, and only then applies the voice's filters and envelope to the sum.
struct Oscillator
{
    Wave wave = Wave::SINE;
    double gain = 1.0;
    // In hundredths of a semitone, so 1200 is one octave. It adds to `octave` in the exponent:
    // octave 1 with detune -1200 is back at the note's own pitch.
    double detuneCents = 0.0;
    int octave = 0;
    // Share of the cycle a square wave spends at its high level; the other waves do not read it.
    double duty = 0.5;
};

// Everything that shapes one note: oscillators, envelope, filters, pitch motion.
struct Voice
{
    std::vector<Oscillator> oscillators;
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.8;
    double release = 0.05;
    double lowpass = 0.0; // 0: off
    double lowpassEnd = 0.0;
    double lowpassQ = 0.707;
    double highpass = 0.0; // 0: off
    double highpassQ = 0.707;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0; // semitones
    // Factor on the pitch at the note's first sample. It shrinks to 1 over glideTime seconds, so
    // 2.0 starts an octave high and settles on the written pitch.
    double glideRatio = 1.0;
    double glideTime = 0.0;
    double gain = 1.0;
    double pitch = 440.0;   // frequency of the hit token "x"
    double echoDelay = 0.0; // seconds (tones) or beats (tracks)
    double echoFeedback = 0.0;
    double echoMix = 0.0;
};

// Shape of a tone's sweep from freq to freqEnd. Halfway from 440 to 880 Hz, LIN stands at 660 Hz
// and EXP at about 622 Hz, which is the same musical distance from both ends.
enum class Curve
{
    LIN,
    EXP
};

// One sounding pitch; a chord is several notes with the same start. RenderNote expects start and
// hold in seconds, while a track's notes carry beats until Render converts a copy of each.
struct Note
{
    double start = 0.0; // seconds
    double hold = 0.1;  // seconds until the release begins
    double freq = 440.0;
    double freqEnd = 440.0;
    Curve curve = Curve::EXP;
    double velocity = 1.0;
};

// A section of the recipe while it is read, and afterwards the unit that Render turns into sound.
// Instruments end as a bare Voice in the recipe's map; tones and tracks are stored whole, each
// with its own copy of the voice, so nothing has to be looked up when rendering.
struct Block
{
    enum class Kind
    {
        INSTRUMENT,
        TONE,
        TRACK
    };
    Kind kind = Kind::TONE;
    int line = 0;
    std::string name;
    Voice voice;
    // Tone only.
    Note note;
    // Set by 'freq'. Close refuses a tone without it, because note.freq has a default and could
    // not show that the setting was left out.
    bool haveFreq = false;
    // Track only.
    double atBeats = 0.0;
    // Share of a note's length that is held before the release starts: at 0.9 a 2-beat note is
    // held for 1.8 beats. Values above 1 let a note overlap the next.
    double holdFraction = 0.9;
    int transpose = 0;
    std::vector<Note> notes; // start and hold in beats until rendering
    // Beat at which the next note or rest starts. After parsing it is the end of the track, rests
    // included, which Parser::Finish compares with the loop length.
    double cursorBeats = 0.0;
    // Length in beats used by a token without ':BEATS'. It carries over from token to token and
    // from one 'notes' line to the next within the track.
    double lastLength = 1.0;
};

// Everything the parser learns from the text. ParseRecipe fills it, Render turns its blocks into
// one buffer of doubles and fits that to the length, and Finish scales the result to 16 bits using
// the volume or normalize setting. After parsing it is only read.
struct Recipe
{
    // In seconds; 0 means no length was given, and the result is then as long as the sound with
    // its tails.
    double length = 0.0;
    int lengthLine = 0;
    // Stays 0 unless 'beats' was used. A value above 0 also tells Global that the tempo has
    // already been used to work out the length and may no longer change.
    double beats = 0.0;
    double volume = 1.0;
    // Kept so that a clipping mix, noticed only after rendering, can still be reported at the
    // 'volume' line.
    int volumeLine = 0;
    // Wanted peak as a share of full scale; 0 is off. When set, it replaces `volume` instead of
    // multiplying with it.
    double normalize = 0.0;
    bool loop = false;
    double tempo = 120.0;
    uint32_t seed = 1;
    // Only needed while parsing, since a tone or track copies its instrument's voice when it is
    // opened.
    std::map<std::string, Voice> instruments;
    std::vector<Block> blocks;
};

// Turns a whole word into a finite number; `what` names the value in the error text. std::stod
// stops at the first character it cannot use, so the count of used characters is what tells "12x"
// (2 of 3) from "12".
double ParseNumber(const std::string& token, int line, const char* what)
{
    size_t used = 0;
    double value = 0.0;
    try
    {
        value = std::stod(token, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // std::stod accepts "nan" and "inf". They have to be stopped here, because NaN compares false
    // with both limits in ParseRange and would pass as being in range.
    if (used != token.size() || !std::isfinite(value))
    {
        throw RecipeError(line, std::string("expected a number for ") + what + ", got '" + token + "'");
    }
    return value;
}

// Both limits are allowed values. The message quotes the token as written and not the parsed
// number, so it can be found in the recipe.
double ParseRange(const std::string& token, int line, const char* what, double low, double high)
{
    const double value = ParseNumber(token, line, what);
    if (value < low || value > high)
    {
        std::ostringstream text;
        text << what << " " << token << " is outside " << low << ".." << high;
        throw RecipeError(line, text.str());
    }
    return value;
}

// A note name (C4, F#3, Bb5) as a MIDI number, or nothing when the token is not one.
std::optional<int> ParseNoteName(const std::string& token)
{
    // Semitones above C, indexed by letter from A. A and B come first in the table but are the
    // highest steps, because octave numbers change at C.
    static const std::array<int, 7> STEPS = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.empty())
    {
        return std::nullopt;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    if (letter < 'A' || letter > 'G')
    {
        return std::nullopt;
    }
    int semitone = STEPS[static_cast<size_t>(letter - 'A')];
    size_t at = 1;
    // The letter is already consumed, so in "bb5" the first b is the note and the second a flat.
    // Signs add up: "C##4" is two semitones above C4.
    while (at < token.size() && (token[at] == '#' || token[at] == 'b'))
    {
        semitone += token[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at >= token.size())
    {
        return std::nullopt;
    }
    int octave = 0;
    bool negative = false;
    if (token[at] == '-')
    {
        negative = true;
        ++at;
    }
    // Exactly one digit must remain, and it must be the last character. "C10" and "C4x" are
    // therefore not note names, and the caller decides what that means for the token.
    if (at >= token.size() || at + 1 < token.size() || !std::isdigit(static_cast<unsigned char>(token[at])))
    {
        return std::nullopt;
    }
    octave = token[at] - '0';
    if (negative)
    {
        octave = -octave;
    }
    // C4 gives (4 + 1) * 12 + 0 = 60, A4 gives 60 + 9 = 69, F#3 gives 48 + 6 = 54, and C-1 gives
    // 0.
    return (octave + 1) * 12 + semitone;
}

// Equal temperament around A4 (69) at 440 Hz: 12 steps up doubles the frequency, so 81 gives 880
// Hz. It takes a double, but the callers here pass whole steps.
double MidiToFreq(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// A frequency given in hertz or as a note name.
double ParseFreq(const std::string& token, int line)
{
    // The note name is tried first. It has to begin with a letter from A to G, so a plain number
    // such as 440 falls through to the hertz branch.
    if (const auto midi = ParseNoteName(token))
    {
        return MidiToFreq(*midi);
    }
    return ParseRange(token, line, "frequency", MIN_FREQ, MAX_FREQ);
}

Wave ParseWave(const std::string& token, int line)
{
    static const std::map<std::string, Wave> WAVES = {{"sine", Wave::SINE},
                                                      {"square", Wave::SQUARE},
                                                      {"saw", Wave::SAW},
                                                      {"triangle", Wave::TRIANGLE},
                                                      {"noise", Wave::NOISE}};
    const auto found = WAVES.find(token);
    if (found == WAVES.end())
    {
        throw RecipeError(line, "unknown wave '" + token + "' (sine, square, saw, triangle or noise)");
    }
    return found->second;
}

// Reads the recipe one line at a time. `current` is the open block, or null between blocks, and
// decides which settings a line may use. Line must be called for each non-empty line in order and
// Finish once at the end, since the last block is stored only when it is closed. Faults leave as
// RecipeError, and the half-filled recipe must then be dropped.
class Parser
{
  public:
    explicit Parser(Recipe& into) : recipe(into)
    {
    }

    // Needs at least one word, as words[0] is read unchecked. Block keywords come first, so a new
    // block can start without an 'end' before it. The setting methods return false for a key they
    // do not know and throw for a known key with bad values, which lets them be tried in turn.
    void Line(int line, const std::vector<std::string>& words)
    {
        const std::string& key = words[0];
        if (key == "instrument" || key == "tone" || key == "track")
        {
            Open(line, words);
            return;
        }
        if (key == "end")
        {
            Expect(line, words, 1, 1);
            Close();
            return;
        }
        if (current == nullptr)
        {
            Global(line, words);
            return;
        }
        if (VoiceSetting(line, words, current->voice))
        {
            return;
        }
        if (current->kind == Block::Kind::TONE && ToneSetting(line, words))
        {
            return;
        }
        if (current->kind == Block::Kind::TRACK && TrackSetting(line, words))
        {
            return;
        }
        throw RecipeError(line, "'" + key + "' is not a setting of " + KindName(current->kind));
    }

    void Finish()
    {
        // The last block may have no 'end' line, so it is stored here before the checks below look
        // at recipe.blocks.
        Close();
        if (recipe.loop && recipe.length <= 0.0)
        {
            throw RecipeError(0, "a loop needs its length: 'length SECONDS' or 'beats N'");
        }
        if (recipe.blocks.empty())
        {
            throw RecipeError(0, "the recipe makes no sound (no tone or track)");
        }
        // In a loop only ringing tails may pass the end; a note that starts
        // there is a counting mistake that would sound on top of the start.
        if (recipe.loop)
        {
            // Tracks count in beats, so the length is converted with the final tempo. With 'beats
            // 8' at tempo 120 the length is 4 s, which gives 4 * 120 / 60 = 8 beats again.
            const double lengthBeats = recipe.length * recipe.tempo / 60.0;
            for (const Block& block : recipe.blocks)
            {
                const double end = block.kind == Block::Kind::TRACK ? block.cursorBeats : 0.0;
                // A track may end exactly on the loop point; the small allowance absorbs rounding
                // from adding up lengths such as thirds of a beat. A tone is judged by its start,
                // so one that starts at the length itself is already late.
                const bool late =
                    block.kind == Block::Kind::TRACK ? end > lengthBeats + 1e-6 : block.note.start >= recipe.length;
                if (late)
                {
                    std::ostringstream text;
                    text << (block.kind == Block::Kind::TRACK ? "the track" : "the tone")
                         << " runs past the end of the loop";
                    if (block.kind == Block::Kind::TRACK)
                    {
                        text << " (" << end << " beats of " << lengthBeats << ")";
                    }
                    throw RecipeError(block.line, text.str());
                }
            }
        }
    }

  private:
    static const char* KindName(Block::Kind kind)
    {
        switch (kind)
        {
        case Block::Kind::INSTRUMENT:
            return "an instrument";
        case Block::Kind::TONE:
            return "a tone";
        case Block::Kind::TRACK:
            return "a track";
        }
        return "a block";
    }

    // `words` includes the keyword, so 'adsr' with four values has five words. The callers run
    // this before they index into `words`; it is what makes those accesses valid.
    static void Expect(int line, const std::vector<std::string>& words, size_t low, size_t high)
    {
        const size_t count = words.size() - 1;
        if (count < low || count > high)
        {
            std::ostringstream text;
            text << "'" << words[0] << "' takes ";
            if (low == high)
            {
                text << low;
            }
            else
            {
                text << low << " to " << high;
            }
            text << " value" << (high == 1 ? "" : "s") << ", got " << count;
            throw RecipeError(line, text.str());
        }
    }

    // Starts a new block and implicitly ends the one before it. The block is built in a local
    // pointer and becomes `current` only when its header has passed the checks.
    void Open(int line, const std::vector<std::string>& words)
    {
        // Must come before the lookups below: an instrument enters the map when it is closed, so a
        // tone right under it could not find it otherwise.
        Close();
        auto block = std::make_unique<Block>();
        block->line = line;
        const std::string& key = words[0];
        if (key == "instrument")
        {
            Expect(line, words, 1, 1);
            block->kind = Block::Kind::INSTRUMENT;
            block->name = words[1];
            if (recipe.instruments.count(block->name) != 0)
            {
                throw RecipeError(line, "instrument '" + block->name + "' is defined twice");
            }
        }
        else
        {
            block->kind = key == "tone" ? Block::Kind::TONE : Block::Kind::TRACK;
            Expect(line, words, block->kind == Block::Kind::TRACK ? 1 : 0, 1);
            if (words.size() == 2)
            {
                const auto found = recipe.instruments.find(words[1]);
                if (found == recipe.instruments.end())
                {
                    throw RecipeError(line, "unknown instrument '" + words[1] + "' (define it above)");
                }
                // A copy, so voice settings inside the tone or track change that block only and
                // leave the instrument as it was for later blocks.
                block->voice = found->second;
                block->name = words[1];
            }
        }
        current = std::move(block);
    }

    // Checks the open block and stores it in the recipe. Without an open block it does nothing, so
    // Open and Finish can call it at any time, also right after an 'end'.
    void Close()
    {
        if (current == nullptr)
        {
            return;
        }
        // A voice without 'osc' becomes a plain sine. Instruments get it here too, so a block
        // based on an instrument always starts with at least one oscillator, and its own 'osc'
        // lines add to those.
        if (current->voice.oscillators.empty())
        {
            current->voice.oscillators.push_back(Oscillator{});
        }
        switch (current->kind)
        {
        case Block::Kind::INSTRUMENT:
            recipe.instruments[current->name] = current->voice;
            break;
        case Block::Kind::TONE:
            if (!current->haveFreq)
            {
                throw RecipeError(current->line, "a tone needs 'freq HZ [HZ2 [lin|exp]]'");
            }
            recipe.blocks.push_back(*current);
            break;
        case Block::Kind::TRACK:
            if (current->notes.empty())
            {
                throw RecipeError(current->line, "a track needs at least one 'notes' line");
            }
            recipe.blocks.push_back(*current);
            break;
        }
        current.reset();
    }

    // Settings outside any block. They are accepted before the first block and again after an
    // 'end', but not while a block is open.
    void Global(int line, const std::vector<std::string>& words)
    {
        const std::string& key = words[0];
        if (key == "length")
        {
            Expect(line, words, 1, 1);
            recipe.length = ParseRange(words[1], line, "length", 0.01, MAX_SECONDS);
            recipe.lengthLine = line;
        }
        else if (key == "beats")
        {
            Expect(line, words, 1, 1);
            recipe.beats = ParseRange(words[1], line, "beats", 1, 10000);
            // Uses the tempo known at this moment: 16 beats at tempo 120 are 16 * 60 / 120 = 8 s.
            // That is why a later 'tempo' is refused. 'length' and 'beats' write the same field,
            // so the last one given counts.
            recipe.length = recipe.beats * 60.0 / recipe.tempo;
            recipe.lengthLine = line;
            if (recipe.length > MAX_SECONDS)
            {
                throw RecipeError(line, "the piece is longer than the limit of 120 seconds");
            }
        }
        else if (key == "volume")
        {
            Expect(line, words, 1, 1);
            recipe.volume = ParseRange(words[1], line, "volume", 0.0, 4.0);
            recipe.volumeLine = line;
        }
        else if (key == "normalize")
        {
            Expect(line, words, 1, 1);
            recipe.normalize = ParseRange(words[1], line, "normalize peak", 0.01, 1.0);
        }
        else if (key == "loop")
        {
            Expect(line, words, 0, 0);
            recipe.loop = true;
        }
        else if (key == "tempo")
        {
            Expect(line, words, 1, 1);
            if (recipe.beats > 0.0)
            {
                throw RecipeError(line, "'tempo' must come before 'beats'");
            }
            recipe.tempo = ParseRange(words[1], line, "tempo", 20, 2000);
        }
        else if (key == "seed")
        {
            Expect(line, words, 1, 1);
            recipe.seed = static_cast<uint32_t>(ParseRange(words[1], line, "seed", 1, 4294967295.0));
        }
        else
        {
            throw RecipeError(line, "unknown setting '" + key + "' (or a voice setting outside a block)");
        }
    }

    // Settings shared by instruments, tones and tracks. It works on the Voice it is given and
    // returns false only for an unknown key, so the caller can go on to the settings of the
    // block's kind.
    static bool VoiceSetting(int line, const std::vector<std::string>& words, Voice& voice)
    {
        const std::string& key = words[0];
        if (key == "osc")
        {
            // The keyword and the wave make two words and each option adds two, so a valid line
            // has an even count: "osc saw gain 0.5" has 4. An odd count means an option without
            // its value.
            if (words.size() < 2 || words.size() % 2 != 0)
            {
                throw RecipeError(line, "'osc' takes a wave and then pairs: gain G, detune CENTS, octave N, duty D");
            }
            Oscillator osc;
            osc.wave = ParseWave(words[1], line);
            for (size_t at = 2; at + 1 < words.size(); at += 2)
            {
                const std::string& what = words[at];
                const std::string& value = words[at + 1];
                if (what == "gain")
                {
                    osc.gain = ParseRange(value, line, "gain", 0.0, 4.0);
                }
                else if (what == "detune")
                {
                    osc.detuneCents = ParseRange(value, line, "detune", -1200.0, 1200.0);
                }
                else if (what == "octave")
                {
                    osc.octave = static_cast<int>(ParseRange(value, line, "octave", -4, 4));
                }
                else if (what == "duty")
                {
                    osc.duty = ParseRange(value, line, "duty", 0.05, 0.95);
                }
                else
                {
                    throw RecipeError(line, "unknown oscillator option '" + what + "'");
                }
            }
            // Adds to the list and never replaces an entry, so several 'osc' lines stack up into
            // one richer voice.
            voice.oscillators.push_back(osc);
        }
        else if (key == "adsr")
        {
            Expect(line, words, 4, 4);
            voice.attack = ParseRange(words[1], line, "attack", 0.0, 10.0);
            voice.decay = ParseRange(words[2], line, "decay", 0.0, 10.0);
            voice.sustain = ParseRange(words[3], line, "sustain", 0.0, 1.0);
            voice.release = ParseRange(words[4], line, "release", 0.0, 10.0);
        }
        else if (key == "lowpass")
        {
            Expect(line, words, 1, 4);
            voice.lowpass = ParseRange(words[1], line, "cutoff", 20.0, MAX_FREQ);
            // Without an end cutoff the sweep goes from the cutoff to itself, which keeps the
            // filter still.
            voice.lowpassEnd = voice.lowpass;
            size_t at = 2;
            // The second value is optional, so the word "q" tells the forms apart. In "800 200 q
            // 2" the 200 is taken as the end cutoff and `at` moves on to "q"; in "800 q 2" it is
            // already there. The check below then wants exactly one word after "q".
            if (at < words.size() && words[at] != "q")
            {
                voice.lowpassEnd = ParseRange(words[at], line, "end cutoff", 20.0, MAX_FREQ);
                ++at;
            }
            if (at < words.size())
            {
                if (words[at] != "q" || at + 2 != words.size())
                {
                    throw RecipeError(line, "'lowpass' is HZ [END_HZ] [q Q]");
                }
                voice.lowpassQ = ParseRange(words[at + 1], line, "q", 0.3, 20.0);
            }
        }
        else if (key == "highpass")
        {
            Expect(line, words, 1, 3);
            voice.highpass = ParseRange(words[1], line, "cutoff", 20.0, MAX_FREQ);
            if (words.size() > 2)
            {
                if (words[2] != "q" || words.size() != 4)
                {
                    throw RecipeError(line, "'highpass' is HZ [q Q]");
                }
                voice.highpassQ = ParseRange(words[3], line, "q", 0.3, 20.0);
            }
        }
        else if (key == "vibrato")
        {
            Expect(line, words, 2, 2);
            voice.vibratoRate = ParseRange(words[1], line, "vibrato rate", 0.0, 50.0);
            voice.vibratoDepth = ParseRange(words[2], line, "vibrato depth", 0.0, 12.0);
        }
        else if (key == "glide")
        {
            Expect(line, words, 2, 2);
            voice.glideRatio = ParseRange(words[1], line, "glide ratio", 0.05, 20.0);
            voice.glideTime = ParseRange(words[2], line, "glide time", 0.0, 10.0);
        }
        else if (key == "gain")
        {
            Expect(line, words, 1, 1);
            voice.gain = ParseRange(words[1], line, "gain", 0.0, 4.0);
        }
        else if (key == "pitch")
        {
            Expect(line, words, 1, 1);
            voice.pitch = ParseFreq(words[1], line);
        }
        else if (key == "echo")
        {
            Expect(line, words, 3, 3);
            voice.echoDelay = ParseRange(words[1], line, "echo delay", 0.001, 4.0);
            voice.echoFeedback = ParseRange(words[2], line, "echo feedback", 0.0, 0.9);
            voice.echoMix = ParseRange(words[3], line, "echo mix", 0.0, 1.0);
        }
        else
        {
            return false;
        }
        return true;
    }

    // Settings for a tone, whose times are in seconds. VoiceSetting has already been tried, so the
    // keys here must differ from the voice keys or they would never be reached.
    bool ToneSetting(int line, const std::vector<std::string>& words)
    {
        const std::string& key = words[0];
        Note& note = current->note;
        if (key == "at")
        {
            Expect(line, words, 1, 1);
            note.start = ParseRange(words[1], line, "start", 0.0, MAX_SECONDS);
        }
        else if (key == "dur")
        {
            Expect(line, words, 1, 1);
            note.hold = ParseRange(words[1], line, "duration", 0.001, MAX_SECONDS);
        }
        else if (key == "freq")
        {
            Expect(line, words, 1, 3);
            note.freq = ParseFreq(words[1], line);
            // A single frequency is stored as a sweep to itself, so the renderer needs no separate
            // case for a steady tone.
            note.freqEnd = words.size() > 2 ? ParseFreq(words[2], line) : note.freq;
            if (words.size() > 3)
            {
                if (words[3] == "lin")
                {
                    note.curve = Curve::LIN;
                }
                else if (words[3] == "exp")
                {
                    note.curve = Curve::EXP;
                }
                else
                {
                    throw RecipeError(line, "sweep curve must be 'lin' or 'exp', got '" + words[3] + "'");
                }
            }
            current->haveFreq = true;
        }
        else if (key == "velocity")
        {
            Expect(line, words, 1, 1);
            note.velocity = ParseRange(words[1], line, "velocity", 0.0, 4.0);
        }
        else
        {
            return false;
        }
        return true;
    }

    // Settings for a track, counted in beats. 'hold', 'transpose' and the voice's 'pitch' are
    // worked into each note as it is read, so a change between two 'notes' lines affects only the
    // later ones. Envelope, filters and oscillators are read at rendering and apply to the whole
    // track.
    bool TrackSetting(int line, const std::vector<std::string>& words)
    {
        const std::string& key = words[0];
        if (key == "at")
        {
            Expect(line, words, 1, 1);
            // Notes already read have their start fixed, so moving the cursor now would shift only
            // the ones that follow.
            if (!current->notes.empty())
            {
                throw RecipeError(line, "'at' must come before the track's notes");
            }
            current->atBeats = ParseRange(words[1], line, "start beat", 0.0, 10000.0);
            current->cursorBeats = current->atBeats;
        }
        else if (key == "hold")
        {
            Expect(line, words, 1, 1);
            current->holdFraction = ParseRange(words[1], line, "hold fraction", 0.01, 4.0);
        }
        else if (key == "transpose")
        {
            Expect(line, words, 1, 1);
            current->transpose = static_cast<int>(ParseRange(words[1], line, "transpose", -48, 48));
        }
        else if (key == "notes")
        {
            std::vector<std::string> tokens(words.begin() + 1, words.end());
            size_t at = 0;
            Sequence(line, tokens, at, false);
        }
        else
        {
            return false;
        }
        return true;
    }

    // Reads note tokens up to the end of the line or a closing "]xN", which it
    // leaves for the caller. Groups "[ ... ]xN" repeat their notes N times.
    void Sequence(int line, const std::vector<std::string>& tokens, size_t& at, bool inGroup)
    {
        while (at < tokens.size())
        {
            const std::string& token = tokens[at];
            if (token == "[")
            {
                ++at;
                const size_t firstNote = current->notes.size();
                // The group's extent is taken from the cursor and not from its notes, so rests at
                // its start or end are repeated too.
                const double groupStart = current->cursorBeats;
                // `at` is shared by reference: the inner call returns with it on the closing word,
                // or past the end if there is none. Brackets must be words of their own, as in "[
                // C4 E4 ]x3".
                Sequence(line, tokens, at, true);
                if (at >= tokens.size())
                {
                    throw RecipeError(line, "'[' without a closing ']' on the same line");
                }
                const int times = GroupRepeat(line, tokens[at]);
                ++at;
                const double span = current->cursorBeats - groupStart;
                // Fixed before copying starts, so the loop below repeats only the first pass and
                // not its own copies. Notes from nested groups are already expanded by now and are
                // copied along.
                const size_t lastNote = current->notes.size();
                for (int copy = 1; copy < times; ++copy)
                {
                    for (size_t index = firstNote; index < lastNote; ++index)
                    {
                        // Copied out by value first, because push_back may move the vector's
                        // storage and a reference into it would dangle.
                        Note repeated = current->notes[index];
                        repeated.start += span * copy;
                        current->notes.push_back(repeated);
                    }
                }
                // For "[ C4:1 E4:1 ]x3" starting at beat 4 the span is 2, the copies are shifted
                // by 2 and 4 beats, and the cursor ends at 4 + 2 * 3 = 10.
                current->cursorBeats = groupStart + span * times;
                continue;
            }
            if (!token.empty() && token[0] == ']')
            {
                if (!inGroup)
                {
                    throw RecipeError(line, "']' without an opening '['");
                }
                return;
            }
            NoteToken(line, token);
            ++at;
        }
    }

    static int GroupRepeat(int line, const std::string& token)
    {
        if (token == "]")
        {
            return 1;
        }
        if (token.size() < 3 || token[1] != 'x')
        {
            throw RecipeError(line, "a group ends with ']' or ']xN', got '" + token + "'");
        }
        return static_cast<int>(ParseRange(token.substr(2), line, "repeat count", 1, 256));
    }

    // One token: NOTE[+NOTE...][:BEATS][@VELOCITY], "x" (the voice's pitch), or "r"/"-" (rest).
    void NoteToken(int line, const std::string& token)
    {
        std::string body = token;
        double velocity = 1.0;
        if (const size_t atSign = body.find('@'); atSign != std::string::npos)
        {
            velocity = ParseRange(body.substr(atSign + 1), line, "velocity", 0.0, 4.0);
            body = body.substr(0, atSign);
        }
        double length = current->lastLength;
        if (const size_t colon = body.find(':'); colon != std::string::npos)
        {
            length = ParseRange(body.substr(colon + 1), line, "note length", 0.001, 1000.0);
            body = body.substr(0, colon);
        }
        // Stored before the rest is handled, so "r:0.5" also sets the length of the notes after
        // it.
        current->lastLength = length;
        if (body == "r" || body == "-")
        {
            current->cursorBeats += length;
            return;
        }
        if (body.empty())
        {
            throw RecipeError(line, "empty note in '" + token + "'");
        }
        size_t from = 0;
        // The test is <= so that a trailing '+' gives one more round with an empty name. "C4+" is
        // then refused as not being a note instead of passing as plain C4.
        while (from <= body.size())
        {
            const size_t plus = body.find('+', from);
            const std::string name = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            double freq = 0.0;
            if (name == "x")
            {
                freq = current->voice.pitch * std::pow(2.0, current->transpose / 12.0);
            }
            else if (const auto midi = ParseNoteName(name))
            {
                freq = MidiToFreq(*midi + current->transpose);
            }
            else
            {
                throw RecipeError(line, "'" + name + "' is not a note (like C4, F#3, Bb5), 'x', 'r' or '-'");
            }
            // Checked after transposing, as a note that is fine as written can leave the range
            // when it is shifted by up to 48 semitones.
            if (freq < MIN_FREQ || freq > MAX_FREQ)
            {
                throw RecipeError(line, "note '" + name + "' is outside the audible range");
            }
            Note note;
            // All notes of a chord take the same start; the cursor moves once, after the loop.
            note.start = current->cursorBeats;
            note.hold = length * current->holdFraction;
            note.freq = freq;
            note.freqEnd = freq;
            note.velocity = velocity;
            current->notes.push_back(note);
            if (plus == std::string::npos)
            {
                break;
            }
            from = plus + 1;
        }
        current->cursorBeats += length;
    }

    // Only a reference: the Recipe must outlive the parser, as the local one in ParseRecipe does.
    Recipe& recipe;
    // The block being read, or null between blocks. Open sets it and Close clears it once the
    // block is stored.
    std::unique_ptr<Block> current;
};

// Splits the text into words and feeds the parser. Blank and comment-only lines are skipped but
// still counted, so reported line numbers match an editor. Splitting at whitespace also drops the
// carriage return of a Windows line ending.
Recipe ParseRecipe(std::istream& in)
{
    Recipe recipe;
    Parser parser(recipe);
    std::string text;
    int line = 0;
    while (std::getline(in, text))
    {
        ++line;
        // A comment starts with '#' at the start of a line or after a blank, so
        // the sharp of a note (F#3) is not one.
        for (size_t at = 0; at < text.size(); ++at)
        {
            if (text[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]))))
            {
                text.resize(at);
                break;
            }
        }
        std::istringstream words(text);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
        {
            tokens.push_back(word);
        }
        if (!tokens.empty())
        {
            parser.Line(line, tokens);
        }
    }
    parser.Finish();
    return recipe;
}

// RBJ biquad, used as a 12 dB/octave low- or high-pass.
class Biquad
{
  public:
    // Computes the coefficients but leaves the stored samples alone, so a sweep can call it in
    // mid-note without restarting the filter. Until the first call the defaults pass the input
    // through unchanged.
    void Set(bool highPass, double cutoff, double q)
    {
        // Keeps the cutoff below half the sample rate, where the formulas stop being usable. 0.45
        // * 44100 is 19845 Hz, so a cutoff of 20000 Hz is quietly lowered to that.
        const double f = std::clamp(cutoff, 10.0, SAMPLE_RATE * 0.45);
        const double w = 2.0 * PI * f / SAMPLE_RATE;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cosw = std::cos(w);
        const double a0 = 1.0 + alpha;
        if (highPass)
        {
            b0 = (1.0 + cosw) / 2.0 / a0;
            b1 = -(1.0 + cosw) / a0;
        }
        else
        {
            b0 = (1.0 - cosw) / 2.0 / a0;
            b1 = (1.0 - cosw) / a0;
        }
        b2 = b0;
        a1 = -2.0 * cosw / a0;
        a2 = (1.0 - alpha) / a0;
    }

    // Each call advances the filter by one sample, so it must be called once per sample and in
    // order. The older values have to be shifted before the newer ones are overwritten.
    double Run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

  private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Smooths the jump of a square or saw edge so high notes do not alias harshly.
double PolyBlep(double t, double dt)
{
    // `t` is the phase since the edge and `dt` the phase step per sample; only the sample on each
    // side of an edge is changed. Right after the edge the result rises from -1 to 0. Just before
    // the wrap it rises from 0 to 1. Subtracting it from a saw brings both sides of the jump to 0,
    // the middle of the step.
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Xorshift generator with 32 bits of state, updated in place. The same start gives the same noise
// on every run. From a nonzero state it never reaches 0, but from 0 it would stay there.
uint32_t NextRandom(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Loudness factor at `t` seconds into a note: a straight attack to 1, a curved decay to the
// sustain level, then a curved release once `hold` is over.
double Envelope(const Voice& voice, double t, double hold)
{
    auto level = [&voice](double at) {
        // An attack or decay of 0 never enters its branch, so the divisions by them cannot be by
        // zero.
        if (at < voice.attack)
        {
            return at / voice.attack;
        }
        const double intoDecay = at - voice.attack;
        if (intoDecay < voice.decay)
        {
            // Squaring makes the fall quick at first and then gentle. With sustain 0.8, halfway
            // through the decay the level is 0.8 + 0.2 * 0.25 = 0.85.
            const double u = 1.0 - intoDecay / voice.decay;
            return voice.sustain + (1.0 - voice.sustain) * u * u;
        }
        return voice.sustain;
    };
    if (t < hold)
    {
        return level(t);
    }
    // At least 2 ms, so a release of 0 does not end in a click. RenderNote uses the same minimum
    // to work out the note's length, so the two must stay equal or the tail is cut.
    const double release = std::max(voice.release, 0.002);
    const double u = 1.0 - (t - hold) / release;
    // The release starts from the level actually reached at `hold`, so a note let go during its
    // attack does not jump. With attack 0.1 and hold 0.05 it starts from 0.5, and halfway through
    // the release it is at 0.5 * 0.25 = 0.125.
    return u <= 0.0 ? 0.0 : level(hold) * u * u;
}

// Adds one note, rendered with its voice, into `out` from the note's start.
void RenderNote(const Voice& voice, const Note& note, uint32_t seed, std::vector<double>& out)
{
    const double total = note.hold + std::max(voice.release, 0.002);
    const size_t first = static_cast<size_t>(std::llround(note.start * SAMPLE_RATE));
    const size_t count = static_cast<size_t>(std::ceil(total * SAMPLE_RATE));
    // Only ever grows the buffer. Notes may come in any order and overlap, and samples already
    // there are added to.
    if (out.size() < first + count)
    {
        out.resize(first + count, 0.0);
    }
    std::vector<double> phase(voice.oscillators.size(), 0.0);
    std::vector<double> ratio;
    for (const Oscillator& osc : voice.oscillators)
    {
        // The pitch offset is fixed for the note, so the power is taken once per oscillator and
        // not once per sample.
        ratio.push_back(std::pow(2.0, osc.octave + osc.detuneCents / 1200.0));
    }
    // Unsigned arithmetic wraps by definition. The multiplication sets the neighbouring seeds of
    // successive notes far apart, so their noise does not start out alike.
    uint32_t random = seed * 2654435761u + 12345u;
    // Zero would lock the generator, and the noise would be a constant -1.
    if (random == 0)
    {
        random = 1;
    }
    Biquad lowpass;
    Biquad highpass;
    if (voice.highpass > 0.0)
    {
        highpass.Set(true, voice.highpass, voice.highpassQ);
    }
    const double logFrom = std::log(note.freq);
    const double logTo = std::log(note.freqEnd);
    double freq = note.freq;
    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Pitch motion and filter sweeps run at a control rate of one update per 16 samples.
        if (i % 16 == 0)
        {
            // The sweep takes the hold time and then stays at freqEnd during the release.
            const double sweep = std::min(t / note.hold, 1.0);
            freq = note.curve == Curve::EXP ? std::exp(logFrom + (logTo - logFrom) * sweep)
                                            : note.freq + (note.freqEnd - note.freq) * sweep;
            if (voice.glideTime > 0.0 && t < voice.glideTime)
            {
                // With ratio 2 the factor is 2 at the start, about 1.41 halfway and 1 at
                // glideTime, so the pitch arrives without a step.
                freq *= std::pow(voice.glideRatio, 1.0 - t / voice.glideTime);
            }
            if (voice.vibratoDepth > 0.0)
            {
                // The depth is the swing to each side: 1 semitone moves the frequency between
                // about 0.944 and 1.059 times its value.
                freq *= std::pow(2.0, voice.vibratoDepth / 12.0 * std::sin(2.0 * PI * voice.vibratoRate * t));
            }
            if (voice.lowpass > 0.0)
            {
                // Unlike the pitch sweep, the cutoff moves over the whole note, release included.
                // It moves by equal ratios: from 8000 to 500 Hz it passes 2000 Hz at the middle.
                const double u = std::min(t / total, 1.0);
                lowpass.Set(false, voice.lowpass * std::pow(voice.lowpassEnd / voice.lowpass, u), voice.lowpassQ);
            }
        }
        double sample = 0.0;
        for (size_t k = 0; k < voice.oscillators.size(); ++k)
        {
            const Oscillator& osc = voice.oscillators[k];
            // Half a cycle per sample is the highest frequency the output can carry. The cap also
            // keeps the two zones in PolyBlep from overlapping.
            const double dt = std::min(freq * ratio[k] / SAMPLE_RATE, 0.5);
            const double p = phase[k];
            double value = 0.0;
            switch (osc.wave)
            {
            case Wave::SINE:
                value = std::sin(2.0 * PI * p);
                break;
            case Wave::SQUARE: {
                // A pulse narrower than half carries a DC offset of 2 x duty - 1; take it out.
                value = (p < osc.duty ? 1.0 : -1.0) - (2.0 * osc.duty - 1.0);
                value += PolyBlep(p, dt);
                // Moves the phase so that the falling edge at `duty` lands on 0, where PolyBlep
                // expects an edge. This edge goes down, so its correction is subtracted where the
                // rising edge's was added.
                double shifted = p + (1.0 - osc.duty);
                shifted -= std::floor(shifted);
                value -= PolyBlep(shifted, dt);
                break;
            }
            case Wave::SAW:
                value = 2.0 * p - 1.0 - PolyBlep(p, dt);
                break;
            case Wave::TRIANGLE:
                value = 4.0 * std::abs(p - 0.5) - 1.0;
                break;
            case Wave::NOISE:
                // Maps the generator's range of 1 to 4294967295 onto about -1 to 1. The note's
                // pitch has no effect on noise; its colour comes from the filters. Several noise
                // oscillators in a voice draw in turn from the same generator.
                value = static_cast<double>(NextRandom(random)) / 2147483647.5 - 1.0;
                break;
            }
            sample += value * osc.gain;
            phase[k] = p + dt - std::floor(p + dt);
        }
        if (voice.lowpass > 0.0)
        {
            sample = lowpass.Run(sample);
        }
        if (voice.highpass > 0.0)
        {
            sample = highpass.Run(sample);
        }
        // The envelope comes after the filters, so the note still fades to nothing when a resonant
        // filter is ringing.
        out[first + i] += sample * Envelope(voice, t, note.hold) * note.velocity * voice.gain;
    }
}

// Feedback delay over a whole buffer; grows the buffer by the ringing tail.
void ApplyEcho(std::vector<double>& buffer, double delaySeconds, double feedback, double mix)
{
    if (mix <= 0.0 || delaySeconds <= 0.0)
    {
        return;
    }
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::llround(delaySeconds * SAMPLE_RATE)));
    int repeats = 1;
    // Counts the echoes until they fall to a thousandth, with 64 as the limit. Feedback 0.5 gives
    // 10, as 0.5 to the 9th is 0.00195 and to the 10th 0.00098. Feedback 0.9 runs into the limit.
    for (double level = feedback; level > 0.001 && repeats < 64; level *= feedback)
    {
        ++repeats;
    }
    const size_t dry = buffer.size();
    buffer.resize(dry + delay * static_cast<size_t>(repeats), 0.0);
    std::vector<double> wet(buffer.size(), 0.0);
    for (size_t i = delay; i < buffer.size(); ++i)
    {
        // `wet` holds the echoes alone: the dry sound one delay ago plus the echo one delay ago,
        // turned down. Mixing has to wait for the second loop, as writing into `buffer` here would
        // send the echoes round again.
        wet[i] = buffer[i - delay] + feedback * wet[i - delay];
    }
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        buffer[i] += mix * wet[i];
    }
}

// Renders each block into a buffer of its own, so an echo covers only its block, then adds the
// buffers and fits the sum to the recipe's length.
std::vector<double> Render(const Recipe& recipe)
{
    std::vector<double> mix;
    const double secondsPerBeat = 60.0 / recipe.tempo;
    // Counts up by one per note, so repeated noise hits differ while the same recipe still gives
    // the same file. Adding a note therefore also changes the noise of the notes after it.
    uint32_t seed = recipe.seed;
    for (const Block& block : recipe.blocks)
    {
        std::vector<double> part;
        if (block.kind == Block::Kind::TONE)
        {
            RenderNote(block.voice, block.note, seed++, part);
            ApplyEcho(part, block.voice.echoDelay, block.voice.echoFeedback, block.voice.echoMix);
        }
        else
        {
            // A copy, since the block is const and its times are in beats. At tempo 120 a beat is
            // 0.5 s, so a start of 3 becomes 1.5 s.
            for (Note note : block.notes)
            {
                note.start *= secondsPerBeat;
                note.hold *= secondsPerBeat;
                RenderNote(block.voice, note, seed++, part);
            }
            // Done after all notes are in, so one echo runs over the whole track. A track's delay
            // is in beats and follows the tempo; a tone's is in seconds already.
            ApplyEcho(part, block.voice.echoDelay * secondsPerBeat, block.voice.echoFeedback, block.voice.echoMix);
        }
        if (mix.size() < part.size())
        {
            mix.resize(part.size(), 0.0);
        }
        for (size_t i = 0; i < part.size(); ++i)
        {
            mix[i] += part[i];
        }
    }
    if (recipe.length > 0.0)
    {
        const size_t length = static_cast<size_t>(std::llround(recipe.length * SAMPLE_RATE));
        if (recipe.loop)
        {
            // Whatever rings past the end wraps round to the start, so the loop
            // plays as if the piece had always been repeating.
            std::vector<double> folded(length, 0.0);
            for (size_t i = 0; i < mix.size(); ++i)
            {
                folded[i % length] += mix[i];
            }
            mix = std::move(folded);
        }
        else
        {
            // The size before resizing is kept, because afterwards a cut sound and one padded with
            // silence could not be told apart.
            const size_t cut = mix.size();
            mix.resize(length, 0.0);
            // A sound cut short fades over 5 ms instead of clicking.
            if (cut > length)
            {
                const size_t fade = std::min<size_t>(length, SAMPLE_RATE / 200);
                for (size_t i = 0; i < fade; ++i)
                {
                    // Works backwards from the last sample, which becomes 0. The factor rises by
                    // 1/220 per step, so the sample before the fade joins on at full level.
                    mix[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
                }
            }
        }
    }
    return mix;
}

// Writes the lowest byte first, whatever the byte order of the machine. 44100 is 0xAC44 and comes
// out as 44 AC 00 00 with four bytes.
void WriteLittle(std::ostream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Writes to a ".part" file beside the target and renames it at the end, so a half-written WAV
// never appears under the final name.
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples)
{
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        if (!out)
        {
            throw std::runtime_error("cannot write " + temporary.string());
        }
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The size RIFF wants leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format
        // chunk and 8 for the data header make 36, plus the samples.
        WriteLittle(out, 36 + dataBytes, 4);
        out.write("WAVEfmt ", 8);
        WriteLittle(out, 16, 4);
        WriteLittle(out, 1, 2); // PCM
        WriteLittle(out, 1, 2); // mono
        WriteLittle(out, SAMPLE_RATE, 4);
        // Bytes per second, then bytes per sample frame, then bits per sample. All three follow
        // from 16-bit mono and must change together with it.
        WriteLittle(out, SAMPLE_RATE * 2, 4);
        WriteLittle(out, 2, 2);
        WriteLittle(out, 16, 2);
        out.write("data", 4);
        WriteLittle(out, dataBytes, 4);
        for (const int16_t sample : samples)
        {
            WriteLittle(out, static_cast<uint16_t>(sample), 2);
        }
        if (!out)
        {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

// Removes what is left of a DC offset (a decaying kick drum leaves some) with
// a 20 Hz high-pass. A loop is run round twice so that its start is filtered
// as if the end had just played.
void BlockDc(std::vector<double>& mix, bool loop)
{
    const double r = 1.0 - 2.0 * PI * 20.0 / SAMPLE_RATE;
    double previousIn = 0.0;
    double previousOut = 0.0;
    // A loop starts at pass 0, which only runs the filter to fill its two stored values and leaves
    // the samples alone. Pass 1, the only one for other sounds, writes the result.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass)
    {
        for (double& sample : mix)
        {
            const double out = sample - previousIn + r * previousOut;
            // Must keep the unfiltered sample, so it is read before the write below replaces it.
            previousIn = sample;
            previousOut = out;
            if (pass == 1)
            {
                sample = out;
            }
        }
    }
}

// Turns the mix into 16-bit samples. The DC filter has to run first, since it changes the peak
// that the silence test, the scaling and the clipping test rely on.
std::vector<int16_t> Finish(const Recipe& recipe, std::vector<double> mix)
{
    BlockDc(mix, recipe.loop);
    double peak = 0.0;
    for (const double value : mix)
    {
        peak = std::max(peak, std::abs(value));
    }
    if (peak < 1e-6)
    {
        throw RecipeError(0, "the recipe renders silence");
    }
    double scale = recipe.volume;
    if (recipe.normalize > 0.0)
    {
        // With a measured peak of 2 and 'normalize 0.9' the scale is 0.45, whatever 'volume' says.
        scale = recipe.normalize / peak;
    }
    // Too loud a mix stops the build instead of being flattened. With peak 2 and volume 1 the
    // message suggests a volume below 1 / 2 = 0.5.
    if (peak * scale > 1.0)
    {
        std::ostringstream text;
        text << "the mix clips: peak " << peak * scale << " of full scale 1; lower 'volume' below "
             << recipe.volume / (peak * scale) << " or use 'normalize'";
        throw RecipeError(recipe.volumeLine, text.str());
    }
    std::vector<int16_t> samples;
    samples.reserve(mix.size());
    for (const double value : mix)
    {
        // Scaling by 32767 on both sides keeps the wave symmetric; -32768 is never written.
        samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value * scale, -1.0, 1.0) * 32767.0)));
    }
    return samples;
}

} // namespace

// Exits with 0 on success, 1 when the recipe or a file operation fails, and 2 on wrong arguments.
// Parsing and rendering are complete before the output folder is created or anything is written.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: sound_synth RECIPE.txt OUT.wav\n";
        return 2;
    }
    const std::string recipePath = argv[1];
    const std::filesystem::path outPath = argv[2];
    std::ifstream in(recipePath);
    if (!in)
    {
        std::cerr << recipePath << ": error: cannot open the recipe\n";
        return 1;
    }
    try
    {
        const Recipe recipe = ParseRecipe(in);
        const std::vector<int16_t> samples = Finish(recipe, Render(recipe));
        // A bare file name has no parent path, and then there is no folder to create.
        if (outPath.has_parent_path())
        {
            std::filesystem::create_directories(outPath.parent_path());
        }
        WriteWav(outPath, samples);
    }
    catch (const RecipeError& error)
    {
        std::cerr << recipePath << ":" << std::max(error.line, 1) << ": error: " << error.what() << "\n";
        std::error_code ignored;
        // Deletes a WAV left by an earlier run, so the faulty recipe does not go on with its old
        // sound. The error_code form does not throw if the removal fails, so the recipe's own
        // fault stays the one reported.
        std::filesystem::remove(outPath, ignored);
        return 1;
    }
    catch (const std::exception& error)
    {
        std::cerr << recipePath << ": error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
