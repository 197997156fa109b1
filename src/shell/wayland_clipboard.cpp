/*
 * Reads and sets the clipboard through the Wayland data-control protocol, on a display connection
 * separate from Qt's. The constructor binds the first seat and one manager, preferring ext over
 * wlr, and wraps it in a ControlOf, which turns protocol events into the current selection with
 * its types and a flag saying whether this program set it. Each selection event reaches
 * selectionChanged, which either reports the program's own text at once or reads the owner's text
 * through a nonblocking pipe watched by a QSocketNotifier. readMore gathers the text and arrived
 * stores it, bumps the change count and emits changed. Every new read and every set calls stopRead
 * first, so an older read can never overwrite newer text.
 */
#include "shell/wayland_clipboard.h"

#include "util/text.h"

#include "ext-data-control-client.h"
#include "wlr-data-control-client.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace fern {

// What the clipboard needs of either protocol: the two are the same but for
// their names.
class DataControl {
public:
    virtual ~DataControl() = default;
    // The selection's types; empty when the clipboard is empty.
    virtual const std::vector<std::string> &SelectionTypes() const = 0;
    // Asks the selection's owner to write it, as the type, into the descriptor.
    virtual void Receive(const char *type, int fd) = 0;
    // Offers the text under every type in kTextTypes and makes it the selection; the shared
    // pointer keeps the text alive for writers still running after a later set.
    virtual void SetSelection(std::shared_ptr<const std::string> text) = 0;
    // Whether the last selection reported is the one this program set.
    virtual bool OwnSelection() const = 0;
};

namespace {

// A type whose data, when it trims to "secret", marks the selection as one whose text is never
// read (see readMore).
constexpr const char *kSecretType = "x-kde-passwordManagerHint";
// The text types, the best first.
constexpr const char *kTextTypes[]
    = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"};
// Interface names matched against registry announcements in OnGlobal.
constexpr const char *kExtManager = "ext_data_control_manager_v1";
constexpr const char *kWlrManager = "zwlr_data_control_manager_v1";

// Writes the text into the descriptor and closes it, off the user-interface
// thread: a reader that takes its time must not hold the program.
void WriteInBackground(std::shared_ptr<const std::string> text, int fd) {
    // The lambda holds its own shared_ptr, so the text outlives the source being replaced; the
    // thread is detached and nothing joins it.
    std::thread([text = std::move(text), fd] {
        // A reader that went away gives EPIPE here, not a signal that ends the program.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // The signal mask is per thread, so only this writer thread blocks SIGPIPE.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // Handles partial writes: if write takes 4096 of 10000 bytes, the next call starts at
        // offset 4096 with 5904 bytes left.
        for (size_t written = 0; written < text->size();) {
            const ssize_t n = ::write(fd, text->data() + written, text->size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero or any error other than EINTR, such as EPIPE once the reader has left, ends the
            // write; the descriptor is still closed below.
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
        ::close(fd);
    }).detach();
}

// Gives both protocols' generated functions, whose names differ only in their prefix, the same
// static names, so ControlOf<P> is written once.
#define FERN_DATA_CONTROL_CALLS(Name, prefix)                                                      \
    struct Name {                                                                                  \
        using Manager = prefix##_manager_v1;                                                       \
        using Device = prefix##_device_v1;                                                         \
        using Source = prefix##_source_v1;                                                         \
        using Offer = prefix##_offer_v1;                                                           \
        using DeviceListener = prefix##_device_v1_listener;                                        \
        using SourceListener = prefix##_source_v1_listener;                                        \
        using OfferListener = prefix##_offer_v1_listener;                                          \
        static const wl_interface *Interface() { return &prefix##_manager_v1_interface; }          \
        static Source *CreateSource(Manager *m) { return prefix##_manager_v1_create_data_source(m); } \
        static Device *GetDevice(Manager *m, wl_seat *seat) {                                      \
            return prefix##_manager_v1_get_data_device(m, seat);                                   \
        }                                                                                          \
        static void Destroy(Manager *m) { prefix##_manager_v1_destroy(m); }                        \
        static void Destroy(Device *d) { prefix##_device_v1_destroy(d); }                          \
        static void Destroy(Source *s) { prefix##_source_v1_destroy(s); }                          \
        static void Destroy(Offer *o) { prefix##_offer_v1_destroy(o); }                            \
        static void SetSelection(Device *d, Source *s) { prefix##_device_v1_set_selection(d, s); } \
        static void AddType(Source *s, const char *type) { prefix##_source_v1_offer(s, type); }    \
        static void Receive(Offer *o, const char *type, int fd) {                                  \
            prefix##_offer_v1_receive(o, type, fd);                                                \
        }                                                                                          \
        static void Listen(Device *d, const DeviceListener *l, void *data) {                       \
            prefix##_device_v1_add_listener(d, l, data);                                           \
        }                                                                                          \
        static void Listen(Source *s, const SourceListener *l, void *data) {                       \
            prefix##_source_v1_add_listener(s, l, data);                                           \
        }                                                                                          \
        static void Listen(Offer *o, const OfferListener *l, void *data) {                         \
            prefix##_offer_v1_add_listener(o, l, data);                                            \
        }                                                                                          \
    };

FERN_DATA_CONTROL_CALLS(ExtCalls, ext_data_control)
FERN_DATA_CONTROL_CALLS(WlrCalls, zwlr_data_control)
#undef FERN_DATA_CONTROL_CALLS

template<class P> class ControlOf final : public DataControl {
public:
    // Owns the manager, takes a device for the seat and registers itself as the device's listener
    // data; changed runs after every selection event.
    ControlOf(typename P::Manager *manager, wl_seat *seat, std::function<void()> changed)
        : m_manager(manager)
        , m_device(P::GetDevice(manager, seat))
        , m_changed(std::move(changed)) {
        P::Listen(m_device, &kDeviceListener, this);
    }
    // Releases in order: the selection's offer, the current source with its Sent, the device
    // unless onFinished already destroyed it, then the manager.
    ~ControlOf() override {
        drop(m_selection);
        if (m_source)
            forget(m_source);
        if (m_device)
            P::Destroy(m_device);
        P::Destroy(m_manager);
    }

    const std::vector<std::string> &SelectionTypes() const override {
        // A static empty vector, so the returned reference stays valid when there is no selection.
        static const std::vector<std::string> none;
        return m_selection ? m_selection->types : none;
    }
    void Receive(const char *type, int fd) override {
        if (m_selection)
            P::Receive(m_selection->offer, type, fd);
    }
    void SetSelection(std::shared_ptr<const std::string> text) override {
        // After onFinished the device is gone and a set is silently ignored.
        if (!m_device)
            return;
        typename P::Source *source = P::CreateSource(m_manager);
        // The Sent lives on the heap as the source's user data and is freed in forget.
        P::Listen(source, &kSourceListener, new Sent {this, std::move(text)});
        for (const char *type : kTextTypes)
            P::AddType(source, type);
        P::SetSelection(m_device, source);
        // The replaced source and its Sent are destroyed; writers already started keep their own
        // copy of the text.
        if (m_source)
            forget(m_source);
        m_source = source;
        // The next selection event is expected to announce this source.
        m_ownPending = true;
    }
    bool OwnSelection() const override { return m_own; }

private:
    // An offer with the types reported for it; it is stored as the offer's user data.
    struct Offered {
        typename P::Offer *offer;
        std::vector<std::string> types;
    };
    struct Sent {
        ControlOf *control;
        std::shared_ptr<const std::string> text;
    };

    // Recovers the Offered that onDataOffer attached as the offer's listener data.
    static Offered *offered(typename P::Offer *offer) {
        return static_cast<Offered *>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(offer)));
    }
    // Accepts null, so callers may pass an empty selection.
    static void drop(Offered *offered) {
        if (!offered)
            return;
        P::Destroy(offered->offer);
        delete offered;
    }
    static void forget(typename P::Source *source) {
        delete static_cast<Sent *>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(source)));
        P::Destroy(source);
    }

    // A new offer; its types follow at once, before it is named the selection.
    static void onDataOffer(void *, typename P::Device *, typename P::Offer *offer) {
        // Each offer gets its own Offered; it lives until onSelection replaces it,
        // onPrimarySelection drops it or the destructor runs.
        P::Listen(offer, &kOfferListener, new Offered {offer, {}});
    }
    static void onType(void *data, typename P::Offer *, const char *type) {
        static_cast<Offered *>(data)->types.emplace_back(type);
    }
    static void onSelection(void *data, typename P::Device *, typename P::Offer *offer) {
        auto *self = static_cast<ControlOf *>(data);
        // A null offer means the clipboard is now empty, and SelectionTypes then returns the empty
        // list.
        drop(self->m_selection);
        self->m_selection = offer ? offered(offer) : nullptr;
        // The first selection after this program set one is its own, unless the
        // source was cancelled first (another program was quicker).
        self->m_own = self->m_ownPending && self->m_source;
        // Cleared so only the first event after a set counts: set, then our source announced,
        // gives own true; the next outside change gives own false.
        self->m_ownPending = false;
        self->m_changed();
    }
    static void onFinished(void *data, typename P::Device *) {
        auto *self = static_cast<ControlOf *>(data);
        // The device can no longer be used; nulling it makes SetSelection and the destructor skip
        // it.
        P::Destroy(self->m_device);
        self->m_device = nullptr;
    }
    // The primary selection (middle-click pasting) is not the clipboard.
    static void onPrimarySelection(void *, typename P::Device *, typename P::Offer *offer) {
        // The primary offer was allocated in onDataOffer like any other, so it is freed here at
        // once.
        if (offer)
            drop(offered(offer));
    }
    static void onSend(void *data, typename P::Source *, const char *, int fd) {
        // Every request gets the same text, whatever type is asked for, since every offered type
        // is text.
        WriteInBackground(static_cast<Sent *>(data)->text, fd);
    }
    static void onCancelled(void *data, typename P::Source *source) {
        ControlOf *self = static_cast<Sent *>(data)->control;
        // Clearing the current source makes the next selection event count as another program's.
        if (self->m_source == source) {
            self->m_source = nullptr;
            self->m_ownPending = false;
        }
        forget(source);
    }

    // The functions must follow the order of the protocol's events, as the listener structs are
    // filled by position.
    static constexpr typename P::DeviceListener kDeviceListener {
        onDataOffer, onSelection, onFinished, onPrimarySelection};
    static constexpr typename P::SourceListener kSourceListener {onSend, onCancelled};
    static constexpr typename P::OfferListener kOfferListener {onType};

    typename P::Manager *m_manager;
    typename P::Device *m_device;
    std::function<void()> m_changed;
    // The current selection, owned here; null when the clipboard is empty.
    Offered *m_selection = nullptr;
    // The source this program last set and still owns; null after cancellation.
    typename P::Source *m_source = nullptr;
    bool m_ownPending = false;
    bool m_own = false;
};

// The globals the clipboard binds: the first seat and a data-control manager.
struct Globals {
    // Zero means not announced; only the first seat is kept, while a later manager of the same
    // kind overwrites an earlier one.
    uint32_t seat = 0;
    uint32_t ext = 0;
    uint32_t wlr = 0;
};

void OnGlobal(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t) {
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == 0)
        globals->seat = name;
    else if (std::strcmp(interface, kExtManager) == 0)
        globals->ext = name;
    else if (std::strcmp(interface, kWlrManager) == 0)
        globals->wlr = name;
}
// Removals are ignored; the bound names are used only right after the roundtrip.
void OnGlobalRemove(void *, wl_registry *, uint32_t) { }
constexpr wl_registry_listener kRegistryListener {OnGlobal, OnGlobalRemove};

bool Holds(const std::vector<std::string> &types, const char *type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

// Makes the same check as the constructor, then disconnects, leaving no connection behind.
bool WaylandClipboard::Offered() {
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    // The roundtrip returns only after the compositor has announced all its globals.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals.seat != 0 && (globals.ext != 0 || globals.wlr != 0);
}

// Every failure returns early with m_control null, so Ready reports false; the destructor still
// closes whatever was opened.
WaylandClipboard::WaylandClipboard() {
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return;
    Globals globals;
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kRegistryListener, &globals);
    wl_display_roundtrip(m_display);
    if (globals.seat == 0 || (globals.ext == 0 && globals.wlr == 0))
        return;
    m_seat = static_cast<wl_seat *>(wl_registry_bind(m_registry, globals.seat, &wl_seat_interface, 1));
    const auto changed = [this] { selectionChanged(); };
    // ext is used whenever it is present; wlr only otherwise.
    if (globals.ext != 0) {
        m_control = std::make_unique<ControlOf<ExtCalls>>(
            static_cast<ext_data_control_manager_v1 *>(
                wl_registry_bind(m_registry, globals.ext, ExtCalls::Interface(), 1)),
            m_seat, changed);
    } else {
        m_control = std::make_unique<ControlOf<WlrCalls>>(
            static_cast<zwlr_data_control_manager_v1 *>(
                wl_registry_bind(m_registry, globals.wlr, WlrCalls::Interface(), 1)),
            m_seat, changed);
    }
    // The current selection arrives now.
    wl_display_roundtrip(m_display);
    // Incoming events are handled in dispatch whenever the display's descriptor becomes readable.
    m_events = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_events, &QSocketNotifier::activated, this, &WaylandClipboard::dispatch);
}

// Reads stop and the notifier goes first, then the control, whose proxies belong to the display,
// and the display last.
WaylandClipboard::~WaylandClipboard() {
    stopRead();
    delete m_events;
    m_control.reset();
    if (m_seat)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_seat));
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void WaylandClipboard::dispatch() {
    // Reads and runs the queued events, whose callbacks may call selectionChanged; the flush then
    // sends any requests they queued.
    if (wl_display_dispatch(m_display) < 0) {
        // The compositor is gone; the session ends with it.
        m_events->setEnabled(false);
        return;
    }
    wl_display_flush(m_display);
}

void WaylandClipboard::SetClipboardText(const std::string &text) {
    if (!m_control)
        return;
    // What the clipboard holds from now on, before the compositor confirms it:
    // a read of the previous owner's text must not come back over it.
    stopRead();
    m_text = text;
    m_secret = false;
    // The change is counted only once the compositor reports this source as the selection and
    // selectionChanged sees OwnSelection.
    m_control->SetSelection(std::make_shared<const std::string>(text));
    wl_display_flush(m_display);
}

void WaylandClipboard::selectionChanged() {
    stopRead();
    // The program's own text is already in m_text, so nothing is read back.
    if (m_control->OwnSelection()) {
        ++m_changes;
        emit changed();
        return;
    }
    const std::vector<std::string> &types = m_control->SelectionTypes();
    // The hint is read before any text, so a secret selection's text is never requested.
    if (Holds(types, kSecretType))
        startRead(kSecretType, Reading::Hint);
    else
        readText();
}

// The first of kTextTypes the selection holds wins: offered STRING and text/plain, it reads
// text/plain.
void WaylandClipboard::readText() {
    for (const char *type : kTextTypes) {
        if (Holds(m_control->SelectionTypes(), type)) {
            startRead(type, Reading::Text);
            return;
        }
    }
    // A selection with no text type, or none at all, still counts as a change, with empty text.
    arrived({}, false); // empty, or no text in it
}

void WaylandClipboard::startRead(const char *type, Reading what) {
    // The write end goes to the owner and is closed here, so end-of-file arrives once the owner
    // closes its copy; the read end is made nonblocking so reads never stall the program.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        // A failed pipe is reported as an empty clipboard.
        arrived({}, false);
        return;
    }
    m_control->Receive(type, ends[1]);
    ::close(ends[1]);
    wl_display_flush(m_display);
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    m_readFd = ends[0];
    m_reading = what;
    m_buffer.clear();
    m_reader = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_reader, &QSocketNotifier::activated, this, &WaylandClipboard::readMore);
}

void WaylandClipboard::readMore() {
    // 64 KiB per read; larger text arrives across several rounds of the loop.
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(m_readFd, chunk, sizeof chunk);
        if (n > 0) {
            m_buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // No more data yet: the buffer is kept and the next activation resumes.
        if (n < 0 && errno == EAGAIN)
            return;
        break; // the end, or the owner failed: what came is what there is
    }
    // Taken before stopRead, which clears the buffer.
    std::string got = std::move(m_buffer);
    const Reading what = m_reading;
    stopRead();
    if (what == Reading::Hint) {
        // Only a trimmed value of exactly "secret" hides the text; any other hint value goes on to
        // read the text.
        if (TrimView(got) == "secret")
            arrived({}, true); // its text is never read
        else
            readText();
        return;
    }
    arrived(std::move(got), false);
}

void WaylandClipboard::stopRead() {
    if (m_reader) {
        m_reader->setEnabled(false);
        // deleteLater rather than delete, since stopRead also runs from readMore inside this
        // notifier's own signal.
        m_reader->deleteLater();
        m_reader = nullptr;
    }
    if (m_readFd >= 0)
        ::close(m_readFd);
    m_readFd = -1;
    m_buffer.clear();
}

// Every reported change, even one with empty text, bumps the count that ClipboardChangeCount
// returns.
void WaylandClipboard::arrived(std::string text, bool secret) {
    m_text = std::move(text);
    m_secret = secret;
    ++m_changes;
    emit changed();
}

} // namespace fern
