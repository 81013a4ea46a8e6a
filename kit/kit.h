// The kit: the game's 2D layer over SDL2, SDL2_ttf, SDL2_mixer and libpng.
// The game and its tools reach the display, pictures, fonts, sound, input, files and the clock
// only through these routines: the libraries are linked privately to the kit, so no other code
// can include their headers. What only tests need (posted input, a fake clock, records of what
// was played) is in kit/kit_test.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/screen_sizes.h"

namespace kit {

// ---------------------------------------------------------------- display

// Window caption, read when the display opens.
extern std::string AppTitle;

struct GraphicsMode {
  int width = 0;
  int height = 0;
  int depth = 0;  // bits per pixel
  int hertz = 0;  // 0 when the display does not say
};

// Opens the display at width × height, or re-opens it at a new size. depth 0 is a window;
// any other depth is full screen. There is one window and one renderer for the whole run, so
// every image and font stays usable across re-opening. The game always draws into a back buffer
// of exactly width × height; Flip scales and letterboxes it into a larger window or screen.
void Graphics(int width, int height, int depth = 0, int hertz = 60, int flags = 0);
bool GraphicsOpen();
// The display's full-screen modes (SDL's list, or the list a test put in place).
std::vector<GraphicsMode> GraphicsModes();
int GraphicsWidth();
int GraphicsHeight();
int GraphicsDepth();  // 0 in a window
int GraphicsHertz();
// What draws the frames: SDL's renderer name, with the OpenGL driver's own name when there is one.
std::string RendererName();

// Shows the back buffer: 1 waits for the vertical blank, -1 shows at once. A frame drawn exactly
// as the one on screen is not drawn or shown again; one that differs in part is drawn and shown
// only where it differs.
void Flip(int sync);
// 1 when the last Flip changed what the window shows, 0 when it found the frame on show already.
int FrameChanged();
void Cls();
void SetClsColor(int r, int g, int b);

// Drawing state; applies to everything drawn afterwards.
enum BlendMode { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4 };
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetRotation(float degrees);  // clockwise on the screen
float GetRotation();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetViewport(int x, int y, int width, int height);       // clip rectangle
void DrawRect(float x, float y, float width, float height);  // filled

// ---------------------------------------------------------------- pixmaps

// Raw pixels, 0xAARRGGBB, row by row from the top.
struct PixmapData {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
using Pixmap = std::shared_ptr<PixmapData>;

// The largest picture a loader decodes. The loader reads the file's header first and refuses a
// picture wider, taller or of more pixels than this before it makes any pixel buffer, so that a
// file cannot make it reserve memory out of proportion to what the picture is for.
struct PictureLimit {
  int width = 0;
  int height = 0;
  int64_t pixels = 0;  // width × height
};
// Whatever the game draws (pieces, thumbnails, the pictures of its screens): no larger than the
// largest screen it draws.
constexpr PictureLimit kScreenPicture = {kLargeWidth, kLargeHeight, int64_t{kLargeWidth} * kLargeHeight};
// True when a picture of width × height is at least one pixel and within the limit.
bool PictureFits(int64_t width, int64_t height, const PictureLimit& limit);

Pixmap CreatePixmap(int width, int height, uint32_t fill = 0);
// PNG or BMP; nullptr when it cannot be read or its header says it is beyond the limit.
Pixmap LoadPixmap(const std::string& path, const PictureLimit& limit = kScreenPicture);
// Asked again and again while a long read goes on, with how far it has come (0 to 1): false stops
// the read, which then gives nothing, so that a long read can be stopped on request.
using KeepGoing = std::function<bool(double done)>;
// The same, asking keep_going every 64 rows and every megabyte read.
Pixmap LoadPixmap(const std::string& path, const PictureLimit& limit, const KeepGoing& keep_going);
// The size a picture of width × height is wanted at, never larger than it.
using FitSize = std::function<void(int width, int height, int& fitted_width, int& fitted_height)>;
// A PNG or BMP scaled down to the size fit gives for it while it is decoded, exactly as
// ResizePixmap would scale the whole picture, so that a large picture never lies in memory whole:
// the rows of a PNG are scaled one by one as they come (an interlaced PNG, whose rows come in
// several passes, is decoded whole first), and a BMP is converted a band of rows at a time.
// keep_going is asked every 64 rows and every megabyte read. nullptr when the picture cannot be
// read, is beyond the limit or was stopped.
Pixmap LoadPixmapFitted(const std::string& path, const PictureLimit& limit, const FitSize& fit,
                        const KeepGoing& keep_going);
// PNG only; nullptr when it cannot be read or its header says it is beyond the limit.
Pixmap LoadPixmapPNG(const std::string& path, const PictureLimit& limit = kScreenPicture);
// The width and height a PNG's or BMP's header gives, read without decoding anything; false when
// the file starts as neither.
bool PictureSize(const std::string& path, int64_t& width, int64_t& height);
// Whether a PNG's or BMP's file holds as much as its header promises, told without decoding it:
// a PNG's chunks, each named by four letters, run whole up to its end chunk; an uncompressed BMP
// is as long as its pixels need. False when the file ends too soon, holds something else than
// chunks (a run of zeros, say), starts as neither, or keep_going (asked every 1024 chunks) said
// to stop.
bool PictureWhole(const std::string& path, const KeepGoing& keep_going = {});
int PixmapWidth(const Pixmap& pixmap);
int PixmapHeight(const Pixmap& pixmap);
uint32_t ReadPixel(const Pixmap& pixmap, int x, int y);  // 0 outside the pixmap
void WritePixel(Pixmap& pixmap, int x, int y, uint32_t argb);
Pixmap ResizePixmap(const Pixmap& pixmap, int width, int height);  // smooth scaling
// Who a written file is for. The player's own files (saved jigsaws, preferences) are theirs alone
// (mode 0600) and reach the disk before they take the old file's place; a file for everyone (a
// puzzle folder the cutter writes) gets mode 0666 less the umask.
enum FileAccess { OWN_FILE = 0, SHARED_FILE = 1 };

// Writes a PNG at zlib compression level 0 to 9, RGB when every pixel is opaque and RGBA
// otherwise. False when the file could not be written whole; a failed write leaves any old file
// at the path as it was.
bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression = 5, int access = SHARED_FILE);

// ---------------------------------------------------------------- images

struct ImageData;
using Image = std::shared_ptr<ImageData>;

// Image flags: -1 is the default, masked and filtered.
enum ImageFlags { FILTEREDIMAGE = 1, MASKEDIMAGE = 2, DEFAULTIMAGE = -1 };

// PNG or BMP. Masked: pure black (0, 0, 0) is transparent. Filtered: smooth when turned or
// scaled. nullptr when the file is missing, cannot be decoded or is larger than kScreenPicture.
Image LoadImage(const std::string& path, int flags = DEFAULTIMAGE);
// The same from pixels already decoded, so that one decode serves the picture and its analysis.
Image LoadImage(const Pixmap& pixmap, int flags = DEFAULTIMAGE);
Image CreateImage(int width, int height, int frames = 1, int flags = DEFAULTIMAGE);
// Copies the back buffer's rectangle at (x, y) of the image's size into the image.
void GrabImage(Image& image, int x, int y, int frame = 0);
// The whole back buffer's pixels.
Pixmap GrabScreen();
// A copy of the image's pixels.
Pixmap LockImage(const Image& image, int frame = 0);
void MidHandleImage(Image& image);  // handle at (width / 2, height / 2), integer halves
void SetImageHandle(Image& image, int x, int y);
int ImageWidth(const Image& image);
int ImageHeight(const Image& image);
// Draws the image with its handle at (x, y) under the drawing state (turned and scaled about the
// handle, tinted by the colour, at the alpha, in the blend mode).
void DrawImage(const Image& image, float x, float y, int frame = 0);
// 1 when an opaque pixel of one image lies on an opaque pixel of the other, each placed by its
// handle at its point and both turned and scaled by the current drawing state; else 0.
int ImagesCollide(const Image& a, int ax, int ay, int aframe, const Image& b, int bx, int by, int bframe);

// ---------------------------------------------------------------- text

struct FontData;
using Font = std::shared_ptr<FontData>;
enum FontStyle { BOLDFONT = 1, ITALICFONT = 2, SMOOTHFONT = 4 };

// A TrueType font at a pixel size; nullptr when it cannot be loaded.
Font LoadImageFont(const std::string& path, int size, int style = SMOOTHFONT);
void SetImageFont(const Font& font);
// Text in the current font and colour with its top-left corner at (x, y).
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// ---------------------------------------------------------------- events and input

// Virtual-key numbers used by the whole game.
enum Key {
  KEY_ESCAPE = 27,
  KEY_SPACE = 32,
  KEY_LEFT = 37,
  KEY_UP = 38,
  KEY_RIGHT = 39,
  KEY_DOWN = 40,
  KEY_0 = 48,  // to KEY_0 + 9
  KEY_A = 65,  // to KEY_A + 25
  KEY_F1 = 112,
  KEY_F2 = 113,
  KEY_LSHIFT = 160,
  KEY_RSHIFT = 161,
  KEY_LCONTROL = 162,
  KEY_RCONTROL = 163,
  KEY_LALT = 164,
  KEY_RALT = 165,
  KEY_EQUALS = 187,
  KEY_ENTER = 13,
};

enum EventId {
  EVENT_NONE = 0,
  EVENT_KEYDOWN,
  EVENT_KEYUP,
  EVENT_MOUSEDOWN,
  EVENT_MOUSEUP,
  EVENT_MOUSEMOVE,
  EVENT_APPTERMINATE,
  EVENT_TIMERTICK,
  EVENT_DROP,  // files dropped on the window: DroppedFiles()
  EVENT_OTHER,
  // The window's close button: the player asks to quit, and the game may ask back. (A quit
  // signal is EVENT_APPTERMINATE and ends the game at once.)
  EVENT_CLOSE,
};

struct TimerData;
using Timer = std::shared_ptr<TimerData>;
// A timer whose ticks (EVENT_TIMERTICK) come out of WaitEvent and PollEvent hertz times a second,
// evenly paced, while the timer is held. A tick the program was too busy to take is not doubled.
Timer CreateTimer(int hertz);
// The timer's pacing: the wait it sets after a tick taken elapsed_ms after its start. Ticks are
// due at the multiples of 1000 / hertz ms; the wait runs to the one after the tick nearest to
// elapsed_ms, so that ticks taken early or late neither add nor drop ticks.
int TimerDelay(int elapsed_ms, int hertz);

// What a wait for events waits for: WAIT_TICK ends at the next tick of a timer held, or at input
// before it; WAIT_INPUT takes no ticks and ends only at input, a window event or the quit request,
// however long that takes: for a program with nothing on screen that changes with time, which
// then costs nothing until something happens.
enum WaitFor { WAIT_TICK = 0, WAIT_INPUT = 1 };
// Blocks until the next event and makes it current. A pointer movement followed in the queue by
// another one is dropped, so that the game never falls behind the pointer. A timeout of 0 or more
// milliseconds ends the wait at the latest when it has passed, with EVENT_NONE: for a program
// that has something to do then, and otherwise sleeps without one.
int WaitEvent(int wait_for = WAIT_TICK, int timeout_ms = -1);
// The next event if there is one, else EVENT_NONE; never blocks.
int PollEvent();
int EventID();
// Key events: the virtual-key number. Mouse buttons: 1 left, 2 right, 3 middle.
int EventData();
// The files of the last drop on the window, as local paths, in the order the desktop gave them.
// A drop of several files at once is one EVENT_DROP.
const std::vector<std::string>& DroppedFiles();
// 1 once the platform has asked the program to quit.
int AppTerminate();
// Whether the platform has asked the program to quit (a quit signal, or a quit request taken from
// the events): what AppTerminate tells the loop, but safe to ask from any thread, so that work on
// a thread of its own stops for it at once.
bool QuitAsked();
// From now on SIGTERM and SIGINT are the platform's request to quit (EVENT_APPTERMINATE, then
// AppTerminate), whatever the program is doing; waits for events and Delay end early for it.
void CatchQuitSignals();

// The pointer in back-buffer pixels, y growing downward, whatever the window's size.
int MouseX();
int MouseY();
// 1 while the pointer is over the window, 0 once it has left it.
int MouseInWindow();
// Presses since the last call (they count as the events pass through WaitEvent, PollEvent or
// PollSystem).
int MouseHit(int button);
int KeyHit(int key);
// Handles every pending event without blocking, for routines that poll input. A press of the
// window's close button among them stays waiting: the next WaitEvent or PollEvent gives it.
void PollSystem();
// Presses of any key or mouse button, and of the window's close button, since the last call
// (counted as MouseHit and KeyHit count).
int AnyHit();
// Drops the input that came while the game could not take it (a blocking show or message): every
// pending event (the pointer keeps its place) and every press counted so far. A press of the
// close button and a quit request stay.
void DropInput();
void FlushKeys();
void FlushMouse();
// Blocks until a key is pressed and returns its virtual-key number; 0 when the window's close
// button or a quit request ends the wait instead.
int WaitKey();
void HideMouse();
void ShowMouse();
void MoveMouse(int x, int y);

// ---------------------------------------------------------------- sound

struct SoundData;
using Sound = std::shared_ptr<SoundData>;
// 0 is no channel.
using Channel = int;

// WAV or Ogg Vorbis, played once. nullptr when it cannot be loaded. The audio device opens on
// the first call; without one, a readable file still gives a (silent) sound. Ogg files are
// streamed as they play, one at a time: starting another ends the one playing.
Sound LoadSound(const std::string& path, int flags = 0);
// Plays on a fresh channel; 0 when there is no sound output (the game then plays on silently).
// A channel keeps naming this one playing: once the sound ends it is no longer playing, even
// when the mixer reuses the channel for another sound.
Channel PlaySound(const Sound& sound);
bool ChannelPlaying(Channel channel);
void StopChannel(Channel channel);
void SetChannelVolume(Channel channel, float volume);

// ---------------------------------------------------------------- files

struct StreamData;
using Stream = std::shared_ptr<StreamData>;

// Opens the file for reading, in binary, when it is a plain file at the moment it is opened;
// nullptr otherwise (missing, a folder, a named pipe, a device). Opening never waits: a named pipe
// put in a file's place cannot hold the program until something opens its other end. The caller
// closes the file.
std::FILE* OpenPlainFile(const std::string& path);
// nullptr when the file cannot be opened; neither waits for a named pipe. Only a plain file is
// read.
Stream ReadFile(const std::string& path);
// Creates or replaces the file, whole or not at all: the lines go to a temporary file beside it,
// which CloseFile puts in its place once every line was stored. A write that fails, or a stream
// dropped without CloseFile, leaves any old file as it was. nullptr when the file cannot be made
// (no such folder) or something else than a file is at the path (a folder, a device, a named
// pipe). access: FileAccess.
Stream WriteFile(const std::string& path, int access = OWN_FILE);
// Longer than any line the game or its tools write (a puzzle name has at most 255 bytes).
constexpr std::size_t kMaxLineLength = 512;
// A line up to LF; CR bytes are dropped and a NUL byte ends the line. "" at the end of the file.
// A longer line is cut at kMaxLineLength bytes and the rest of it skipped.
std::string ReadLine(Stream& stream);
// Writes the text and CR LF.
void WriteLine(Stream& stream, const std::string& text);
bool Eof(const Stream& stream);
// False when anything written could not be stored; the old file then stays.
bool CloseFile(Stream& stream);
// Files changed together, as one change: all of it or none of it, even when the program is killed
// midway. While a FileGroup lives, every file the kit writes on its thread (a WriteFile stream
// closed by CloseFile, SavePixmapPNG) is written whole and flushed to its temporary file beside its
// path, but held back there, and Remove notes a file to go. Place then writes the group's record
// (a small file at the path given, in the same folder as every file of the group, naming each new
// file with its length and each file to go), puts the new files in their places, removes the files
// to go, and removes the record; a program killed meanwhile leaves the record, from which
// FinishFileGroup completes the change. A group dropped without Place (one of its files could not
// be written) removes every file it holds, so that all the old files stay as they were. One group
// at a time on a thread.
class FileGroup {
 public:
  explicit FileGroup(const std::string& record);
  ~FileGroup();
  FileGroup(const FileGroup&) = delete;
  FileGroup& operator=(const FileGroup&) = delete;
  // The file at path goes with the group.
  void Remove(const std::string& path);
  // True when every file held took its place and every file to go is gone.
  bool Place();

 private:
  std::string record_;
  std::vector<std::string> removals_;
};
// What FinishFileGroup found.
enum GroupEnd {
  GROUP_NONE = 0,     // no record at the path (or a file there that is not one, left alone)
  GROUP_FORWARD = 1,  // every new file was whole: the change was completed
  GROUP_BACK = 2,     // a new file was not whole: the new files were removed, the rest left as it was
  GROUP_BUSY = 3,     // a running program is placing its group now: left alone
};
// Completes the change of a group whose record a program killed while it placed the group left at
// record: rolled forward when every new file it names is whole (its temporary file of the recorded
// length, or the file already in its place), else rolled back; then the record goes. Costs one
// failed open when there is no record. GroupEnd.
int FinishFileGroup(const std::string& record);
// Removes the temporary files that the file writers of programs no longer running left in the
// folder (a program killed while it wrote a file); those of running programs, this one included,
// stay, and so does everything else.
void RemoveStaleTemporaries(const std::string& folder);

struct DirData;
using Dir = std::shared_ptr<DirData>;
// nullptr when the folder cannot be listed. The listing includes "." and "..", in no set order,
// and is read from the folder one entry at a time.
Dir ReadDir(const std::string& path);
std::string NextFile(Dir& dir);  // "" after the last entry
void CloseDir(Dir& dir);

enum FileTypes { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int FileType(const std::string& path);  // a symbolic link counts as what it points to
bool CreateDir(const std::string& path, bool recurse = false);
// Removes the folder, with recurse everything in it; a symbolic link inside is removed as a link
// and never followed. True when nothing is left at the path.
bool DeleteDir(const std::string& path, bool recurse = false);
bool DeleteFile(const std::string& path);  // true when nothing is left at the path
// Removes the folder with everything in it so that no one ever sees part of it: it is first
// renamed, in one step, to a hidden name beside it (".deleting.PID.SERIAL"), and only then
// emptied and removed. A link is removed as a link. True when nothing is left at the path, also
// when what was renamed could not be emptied (FinishDeletions tries again).
bool DeleteDirWhole(const std::string& path);
// Removes what DeleteDirWhole left in the folder, renamed but not yet removed, when its program
// was killed midway; everything else stays. Costs one listing of the folder.
void FinishDeletions(const std::string& folder);
// Copies the contents of src (files and folders, recursively) into the existing folder dst.
bool CopyDir(const std::string& src, const std::string& dst);
bool SetFileMode(const std::string& path, int mode);
int FileMode(const std::string& path);      // permission bits, -1 when missing
int64_t FileTime(const std::string& path);  // last change, in seconds since 1970; -1 when missing
int64_t FileSize(const std::string& path);  // length in bytes; -1 when missing
// Whether the program may write the file: its permission bits allow the running user to, and
// some write bit is set (a file the player made read-only stays so, even for the superuser).
// False when it is missing.
bool FileWritable(const std::string& path);
std::string StripDir(const std::string& path);
std::string ExtractDir(const std::string& path);
// Full path of the running program.
std::string AppFile();
// The player's home folder: HOME when it is set and not empty, else the one the password
// database gives the user running the program; "" when neither names one.
std::string HomeFolder();

// ---------------------------------------------------------------- lists

// Ascending by character codes (bytes compared as unsigned).
void SortList(std::vector<std::string>& list);

// ---------------------------------------------------------------- clock and random numbers

// Uniform integer between the two bounds, both included, in either order.
int Rand(int lo, int hi);
void SeedRnd(int seed);

// Uniform integers for work that draws tens of thousands at once (a shuffle by many random swaps),
// several times faster than Rand: a small generator (splitmix64) seeded from the one behind Rand,
// so that SeedRnd still makes its numbers repeatable.
class RandStream {
 public:
  RandStream();
  // Uniform integer from lo to hi, both included, for lo <= hi less than 2^31 apart. Exact: the
  // rare draws that would favour some values are drawn again.
  int Next(int lo, int hi) {
    const uint32_t span = uint32_t(hi - lo) + 1;
    uint64_t m = uint64_t(Bits32()) * span;
    if (uint32_t(m) < span) {
      const uint32_t threshold = (0u - span) % span;
      while (uint32_t(m) < threshold) m = uint64_t(Bits32()) * span;
    }
    return lo + int(m >> 32);
  }

 private:
  uint32_t Bits32() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
  }
  uint64_t state_;
};
// Milliseconds on a clock that starts at a different reading at every launch (so that it seeds
// the generator with a new value each time) and then runs steadily.
int MilliSecs();
// Waits ms milliseconds, or until the platform asks the program to quit.
void Delay(int ms);

// ---------------------------------------------------------------- memory

// From now on every large block (128 KiB or more: a thumbnail's pixels, a help picture's) gets
// memory of its own, which goes back to the system when the block is freed. Otherwise the C
// library serves them from its common heap once the first one has been freed, and the pictures
// freed when a puzzle or a library page gives way to another leave holes there that are never
// given back: a long game's memory creeps upward.
void SeparateLargeBlocks();

}  // namespace kit
