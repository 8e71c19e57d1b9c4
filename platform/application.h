// The application class the layer runs: the program derives from ClassEdge,
// answers its callbacks and uses its services (quit, minimise, frame rate,
// display, input, the service table). The run loop (run_loop.h) makes the
// calls; the program provides the factory CreateApplication().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/screen_device.h"
#include "platform/types.h"

class EMathTables;
class ENetLink;
class ERunLoop;

// Settings the application hands over in OnFrameworkConfig.
struct EFrameworkSettings {
  int32_t maxfps = 30;          // frame pacing; values outside 1..1000 pace at 30
  uint32_t flags = 0;           // E_FRAMEWORK_* bits; others are accepted and ignored
  int32_t netConnections = 0;   // ENetLink objects made, services entries 13, 14, ...
  bool keepDisplayOn = false;   // initial keep-the-display-lit state
};

// Bit 0: the application presents its own frames; without it the loop
// presents the whole back buffer after every frame.
constexpr uint32_t E_FRAMEWORK_SELF_PRESENT = 1;

// Settings the application hands over in OnDisplayConfig.
struct EDisplaySettings {
  static constexpr uint32_t kCaptionSize = 256;
  EChar16 caption[kCaptionSize] = {};  // window title, zero-terminated
  int32_t orientation = E_ORIENTATION_PORTRAIT;
};

// Entries of the service table (GetFrameworkServices).
constexpr int E_SERVICE_MATH = 8;
constexpr int E_SERVICE_NET_FIRST = 13;
constexpr int E_SERVICE_COUNT = 32;
constexpr int E_MAX_NET_CONNECTIONS = E_SERVICE_COUNT - E_SERVICE_NET_FIRST;

class ClassEdge {
 public:
  ClassEdge();
  virtual ~ClassEdge();
  ClassEdge(const ClassEdge&) = delete;
  ClassEdge& operator=(const ClassEdge&) = delete;

  // Callbacks, in the order of the application's slots. Start callbacks
  // return 0 to continue; a nonzero result ends the start (see run_loop.h for
  // which failures still get OnExit).
  virtual int32_t OnFrameworkConfig(EFrameworkSettings* settings) { (void)settings; return 0; }
  virtual int32_t OnDisplayConfig(EDisplaySettings* settings) { (void)settings; return 0; }
  virtual int32_t OnFrameworkInit() { return 0; }
  virtual int32_t OnMinimize() { return 0; }
  virtual int32_t OnRestore() { return 0; }
  virtual int32_t OnBeforeDisplayOpen() { return 0; }
  virtual int32_t OnDisplayOpen(int32_t reserved, EScreenDevice* display) {
    (void)reserved;
    (void)display;
    return 0;
  }
  // Once per frame with the milliseconds since the previous frame; nonzero
  // ends the run.
  virtual int32_t OnNextFrame(EScreenDevice* display, uint32_t ms) {
    (void)display;
    (void)ms;
    return 0;
  }
  virtual void OnExit() {}
  // Key events carry the layer's current key record.
  virtual void OnKeyDown(int32_t key, EKeyAssignments* keys) { (void)key; (void)keys; }
  virtual void OnKeyUp(int32_t key, EKeyAssignments* keys) { (void)key; (void)keys; }
  // +1 per wheel step away from the user, -1 towards.
  virtual void OnWheel(int32_t delta) { (void)delta; }
  // Pen positions are logical screen pixels, -32768..32767.
  virtual void OnStylusUp(int32_t x, int32_t y) { (void)x; (void)y; }
  virtual void OnStylusDown(int32_t x, int32_t y) { (void)x; (void)y; }
  virtual void OnStylusDoubleClick(int32_t x, int32_t y) { (void)x; (void)y; }
  virtual void OnStylusMove(int32_t x, int32_t y) { (void)x; (void)y; }
  // Never called: no native event is handled.
  virtual int32_t OnNativeEvent(void* event) { (void)event; return 0; }
  // The fifth value carries a byte pointer for data events, hence intptr_t.
  virtual void OnNetEvent(int32_t connId, int32_t client, int32_t kind, int32_t value,
                          intptr_t data) {
    (void)connId;
    (void)client;
    (void)kind;
    (void)value;
    (void)data;
  }
  // The logical size changed; display may be null.
  virtual void OnDisplayChange(EScreenDevice* display) { (void)display; }
  // The window's close button (a script's quit): ends the run. An
  // application that must first finish what the player waits for ends the
  // run itself, with Quit, once it is done.
  virtual void OnClose() { Quit(); }

  // Services.
  // Ends the run: the current callback returns normally, then no frame or
  // input callback follows, only OnExit.
  void Quit();
  bool IsQuitRequested() const { return quitRequested_; }
  // Asks the window system to minimise; OnMinimize follows from the loop once
  // it happened.
  void Minimize();
  // Measured frames per second (whole part, hundredths); the configured rate
  // until a measurement is complete, so it never reads 0.
  void GetFps(int32_t* whole, int32_t* hundredths) const;
  void SetKeepDisplayOn(bool on);
  // Null before OnDisplayOpen and after the display closed.
  EScreenDevice* GetDisplay() const { return display_; }
  EInputState* GetInput() { return &input_; }
  // Entry 8 the math object, 13.. the network links; other entries null.
  void** GetFrameworkServices() { return services_; }
  EMathTables* Math() const { return math_.get(); }
  // Null for an index without a link (or one already destroyed).
  ENetLink* Net(int index) const;
  // Destroys a link the application is done with (at exit) and clears its
  // service entry; the layer destroys the remaining ones after OnExit.
  void DestroyNetLink(int index);
  // The program folder without a trailing '/', zero-terminated.
  const EChar16* GetProgramFolder();
  // The process's exit status once the run ends (0 unless set): a run that
  // ends on an error the player was shown still ends as a failure.
  void SetExitStatus(int status) { exitStatus_ = status; }
  int GetExitStatus() const { return exitStatus_; }

 private:
  friend class ERunLoop;

  std::unique_ptr<EMathTables> math_;
  std::vector<std::unique_ptr<ENetLink>> links_;
  // Links destroyed while their events were being delivered; the loop frees
  // them once delivery has left them.
  std::vector<std::unique_ptr<ENetLink>> retiredLinks_;
  void* services_[E_SERVICE_COUNT] = {};
  EInputState input_;
  EScreenDevice* display_ = nullptr;
  ERunLoop* loop_ = nullptr;
  bool quitRequested_ = false;
  bool keepDisplayOn_ = false;
  int exitStatus_ = 0;
  std::u16string programFolder_;
};

// Made by the program, not by the layer; the layer owns and deletes the
// object it returns.
ClassEdge* CreateApplication();
