/*
 * Sends scores, events and error reports to the cloud service, registers the player, and reads the
 * region and leaderboards. Writes are first stored in an outbox in the save store, then sent one
 * at a time from the front by sendHead, whose completion removes the entry and calls flush for the
 * next. They need a player token, so a waiting write without one starts registerPlayer, whose
 * success flushes again. Reads go straight to the worker. Nothing is sent before start has made
 * the worker; completions run on the main thread, so the flags need no lock.
 */
#include "services/online_services.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "services/tools.h"

namespace {

// The pause is the same after each failure; it does not grow.
constexpr float retrySeconds = 30;

// The machine's own identifier when it has one; it only ever goes into the salted hash.
std::string deviceIdentifier() {
    // Where the file is missing, getline leaves the text empty and the id rests on the salt and
    // the number alone.
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    return id.substr(0, 64);
}

// Unparsable text becomes a null value instead of an exception, and sendHead's is_object test then
// turns it away.
engine::Json parseOrNull(const std::string& text) {
    engine::Json j = engine::Json::parse(text, nullptr, false);
    return j.is_discarded() ? engine::Json() : j;
}

}  // namespace

OnlineServices::OnlineServices(Tools& tools, OnlineWorker::Send send) : tools_(tools), send_(std::move(send)) {}

// Completions and the retry timer hold their own copy of alive_, so one that runs after this
// object is gone sees false and returns before touching `this`. The flag is cleared before the
// worker is stopped.
OnlineServices::~OnlineServices() {
    *alive_ = false;
    if (worker_) worker_->stop();
}

int OnlineServices::pending() const { return worker_ ? worker_->pending() : 0; }

// Needs tools_.settings; start refuses to make a worker without it, and the callers here check for
// the worker or are reached through it.
HttpRequest OnlineServices::make(const std::string& method, const std::string& path, std::string body, size_t maxAnswer) const {
    HttpRequest r;
    r.method = method;
    r.url = tools_.settings->cloudServerUrl() + path;
    // The client key only: what a player may change is the service's rule, never a key the game holds.
    r.headers.emplace_back("X-Client-Key", tools_.settings->cloudClientKey());
    r.body = std::move(body);
    r.maxAnswer = maxAnswer;
    return r;
}

// Takes effect once; without settings it leaves started_ false, so a later call can still succeed.
// The worker has to exist before the steps below, which all send through it.
void OnlineServices::start() {
    if (started_ || !tools_.settings) return;
    started_ = true;
    worker_ = std::make_unique<OnlineWorker>(tools_.world(), send_);
    engine::SaveStore* store = tools_.store;
    const std::string saved = store ? store->loadOr<std::string>("playerId", "") : "";
    if (online::isPlayerId(saved))
        tools_.playerId = saved;
    else
        setNewPlayerId();  // none yet, or one of an earlier build that sent the device's own id
    // Stores the default first, so postRank finds a region even if the lookup never succeeds.
    if (store && !store->exists("playerPosition")) store->save("playerPosition", std::string(online::otherRegion));
    tools_.playerPosition = store ? store->loadOr<std::string>("playerPosition", online::otherRegion) : online::otherRegion;
    getPlayerPositon();
    // Does nothing if setNewPlayerId above already began a registration, because registering_ is
    // set by then.
    if (!store || !store->exists("playerToken")) registerPlayer();
    // Picks up writes left over from an earlier launch. If the token is still missing they stay
    // put until the registration's completion flushes.
    flush();
}

void OnlineServices::setNewPlayerId() {
    // A fresh random salt each time: the id stands for this install, and two ids of one device
    // cannot be tied together, nor the device found from either.
    engine::World& w = tools_.world();
    // The cosmetic source: drawing from the rules' source would move a run's combat rolls.
    const int number = w.cosmetic().range(1000, 9999);
    // The salt is not stored anywhere, so the id cannot be computed again; the saved copy is the
    // one to keep.
    tools_.playerId = online::makePlayerId(online::randomHex(16), deviceIdentifier(), number);
    if (engine::SaveStore* store = tools_.store) {
        store->batch([&] {
            store->save("playerId", tools_.playerId);
            // The token was issued for the old id and must leave together with it; sendHead would
            // otherwise send the new id under the old token.
            if (store->exists("playerToken")) store->remove("playerToken");
        });
    }
    // Before start the id is merely set. If a registration is already in flight this call returns
    // at once, and that registration's completion notices the changed id and registers again.
    if (started_) registerPlayer();
}

void OnlineServices::registerPlayer() {
    if (!worker_ || registering_) return;
    registering_ = true;
    // Copied so that the completion can tell whether the answer still concerns the current id.
    const std::string id = tools_.playerId;
    worker_->request(make("POST", "/v1/players", online::registrationBody(id), online::smallAnswerMax),
                     [this, alive = alive_, id](const HttpAnswer& a) {
                         if (!*alive) return;
                         // Cleared ahead of every later return and of the nested registerPlayer
                         // calls, which would otherwise do nothing.
                         registering_ = false;
                         // No timer is armed here; the next sendHead that finds a waiting write
                         // and no token tries again.
                         if (!a.reached) return unreachable(a, "player registration");
                         reached();
                         if (id != tools_.playerId) return registerPlayer();  // the id was given up meanwhile
                         // The counter rises only on a 409 and is not reset by a success. Past
                         // takenIdsMax the answer falls through to the refusal below, which ends a
                         // loop of ever new ids.
                         if (a.status == 409 && ++takenIds_ <= takenIdsMax) {
                             // Someone holds this id already (or this install lost its token): a new one.
                             engine::logInfo("online: the player id is taken; making a new one");
                             setNewPlayerId();
                             return;
                         }
                         // Only 201 counts, so a token sent with any other status is ignored.
                         auto token = a.status == 201 ? online::parseTokenAnswer(a.body) : std::nullopt;
                         if (!token) {
                             engine::logWarning(fmt::format("online: the registration was refused or unreadable (HTTP {})", a.status));
                             return;
                         }
                         if (tools_.store) tools_.store->save("playerToken", *token);
                         // Releases the writes that were waiting for the token.
                         flush();
                     });
}

void OnlineServices::getPlayerPositon() {
    if (!worker_) return;
    const std::string url = tools_.settings->locationServiceUrl();
    if (url.empty()) return;
    HttpRequest r = make("GET", "", "", online::regionAnswerMax);
    // The lookup has an address of its own, so the cloud address that make filled in is replaced.
    r.url = url;
    worker_->request(std::move(r), [this, alive = alive_](const HttpAnswer& a) {
        if (!*alive) return;
        if (!a.reached) return unreachable(a, "region lookup");
        reached();
        auto region = a.ok() ? online::parseRegionAnswer(a.body, tools_.lightConfig) : std::nullopt;
        if (!region) {
            engine::logWarning(fmt::format("online: the region answer was refused or unreadable (HTTP {}); ignored", a.status));
            return;
        }
        // Reached only with a usable answer; in the other cases the region from the last
        // successful lookup, or the default, stays.
        tools_.playerPosition = *region;
        engine::logInfo("online: region " + *region);
        if (tools_.store) tools_.store->save("playerPosition", *region);
    });
}

// The region is turned into its board entity now, so a post waiting in the outbox keeps the region
// it was earned in even if a later lookup changes it.
void OnlineServices::postRank(int gem) {
    if (!started_) return;
    const std::string region = tools_.store ? tools_.store->loadOr<std::string>("playerPosition", online::otherRegion)
                                            : tools_.playerPosition;
    // The run id makes a resent post count once.
    queue("/v1/scores", online::scoreBody(tools_.playerId, online::randomHex(16), online::entityOf(tools_.lightConfig, region), gem));
}

// Asks for both boards at once and calls back a single time, after the second answer. If either
// board fails, callBack is not run at all, so the caller must not wait on it.
void OnlineServices::getRank(rankDelegateDone callBack) {
    if (!worker_) return;
    // Shared by the two completions, which may come in either order; whichever is second delivers
    // the result.
    struct Both {
        std::optional<std::vector<rankRow>> day, all;
        int answered = 0;
    };
    auto both = std::make_shared<Both>();
    // The completion keeps `board` as a bare pointer until the answer comes, so pass string
    // literals or other text that lives as long.
    auto read = [this, both, callBack](const char* board, bool daily) {
        worker_->request(make("GET", fmt::format("/v1/boards/{}?limit={}", board, online::boardRows), "", online::boardAnswerMax),
                         [this, alive = alive_, both, callBack, daily, board](const HttpAnswer& a) {
                             if (!*alive) return;
                             // No early return: a failed read must still be counted below, with
                             // its slot left empty.
                             if (!a.reached) {
                                 unreachable(a, "leaderboard read");
                             } else {
                                 reached();
                                 auto rows = a.ok() ? online::parseBoardAnswer(a.body) : std::nullopt;
                                 if (!rows)
                                     engine::logWarning(fmt::format("online: the board {} answer was refused or unreadable (HTTP {}); ignored",
                                                                    board, a.status));
                                 (daily ? both->day : both->all) = std::move(rows);
                             }
                             // Both boards or nothing: a screen never shows one board with the other missing.
                             if (++both->answered == 2 && both->day && both->all && callBack) callBack(*both->day, *both->all);
                         });
    };
    // The flag picks the slot: true fills `day`, the callback's first list, and false fills `all`,
    // its second.
    read("gem_top_day", true);
    read("gem_all_day", false);
}

void OnlineServices::trackEvent(const std::string& eventName, const std::map<std::string, std::string>& data) {
    // An event without data is not sent at all.
    if (!started_ || data.empty()) return;
    // Logged at info level, so the error hook set in Tools::startOnline does not turn it into a
    // report.
    engine::logInfo("properties:" + online::eventProperties(data));
    queue("/v1/events", online::eventBody(tools_.playerId, eventName, data));
}

void OnlineServices::logcallback(const std::string& condition, const std::string& statckTrace, const std::string& type) {
    // Never from inside itself (its own log lines), and only so many per launch.
    if (!started_ || reportDepth_ > 0 || errorReports_ >= errorReportsMax) return;
    // Queueing can itself log. An error logged during it would come back here through the hook,
    // and the raised depth ends that recursion.
    ++reportDepth_;
    ++errorReports_;
    queue("/v1/errors", online::errorBody(tools_.playerId, condition, statckTrace, type));
    --reportDepth_;
}

// ---------------------------------------------------------------- the outbox

std::vector<std::string> OnlineServices::outbox() const {
    if (!tools_.store) return {};
    // Each entry is a JSON text with "path" and "body", the body being JSON text in a string. The
    // list is read from the store at each use, so there is no second copy in memory to keep in
    // step.
    return tools_.store->loadOr<std::vector<std::string>>("onlineOutbox", {});
}

void OnlineServices::saveOutbox(const std::vector<std::string>& box) {
    if (tools_.store) tools_.store->save("onlineOutbox", box);
}

size_t OnlineServices::outboxSize() const { return outbox().size(); }

void OnlineServices::queue(const std::string& path, const std::string& body) {
    // Without a store there is no outbox, and the write is given up.
    if (!tools_.store) return;
    std::vector<std::string> box = outbox();
    engine::Json entry{{"path", path}, {"body", body}};
    // A plain dump suffices, since the bodies come from online_json's dump, which has already
    // replaced invalid UTF-8.
    box.push_back(entry.dump());
    // Full: the oldest analytics or error entry makes room; a won run's post goes only when the
    // box holds nothing else.
    while (box.size() > outboxMax) {
        // The search runs from the front and so finds the oldest: of score, event, score, event,
        // the first event goes. With nothing but scores ahead of a new event, that new event is
        // itself the one dropped.
        auto drop = std::find_if(box.begin(), box.end(), [](const std::string& e) {
            return parseOrNull(e).value("path", "") != "/v1/scores";
        });
        box.erase(drop == box.end() ? box.begin() : drop);
    }
    // Saved before flushing, because sendHead reads the outbox back from the store.
    saveOutbox(box);
    flush();
}

void OnlineServices::flush() {
    // One write at a time keeps the outbox in order; the completion calls flush again, so
    // returning here loses nothing.
    if (!worker_ || sending_) return;
    sendHead();
}

void OnlineServices::sendHead() {
    engine::SaveStore* store = tools_.store;
    if (!store) return;
    const std::vector<std::string> box = outbox();
    if (box.empty()) return;
    const std::string token = store->loadOr<std::string>("playerToken", "");
    if (token.empty()) {
        registerPlayer();  // the writes wait for the player's token
        return;
    }
    const engine::Json entry = parseOrNull(box.front());
    // The entry's exact text identifies it again when the answer arrives.
    const std::string head = box.front();
    if (!entry.is_object() || !entry.value("path", "").starts_with("/v1/") || !entry["body"].is_string()) {
        engine::logWarning("online: a damaged outbox entry was dropped");
        std::vector<std::string> rest(box.begin() + 1, box.end());
        saveOutbox(rest);
        // Each round removes one entry, so the recursion ends at the first good entry or an empty
        // box.
        return sendHead();
    }
    // The body names the player as it is now: a write queued before a new id was made goes under it.
    engine::Json body = parseOrNull(entry.value("body", ""));
    // Changes just the copy being sent. The stored entry keeps its text, which the completion
    // compares with `head`.
    if (body.is_object()) body["playerId"] = tools_.playerId;
    HttpRequest r = make("POST", entry.value("path", ""), body.dump(-1, ' ', false, engine::Json::error_handler_t::replace),
                         online::smallAnswerMax);
    r.headers.emplace_back("Authorization", "Bearer " + token);
    sending_ = true;
    worker_->request(std::move(r), [this, alive = alive_, head](const HttpAnswer& a) {
        if (!*alive) return;
        sending_ = false;
        // These outcomes may pass with time, so the entry stays at the front and blocks those
        // behind it: a 503 is tried again, while a 400 goes on to be dropped below.
        if (!a.reached || a.status == 429 || a.status >= 500) {
            if (!a.reached) unreachable(a, "sending");
            else engine::logInfo(fmt::format("online: the service asked to wait (HTTP {}); kept for later", a.status));
            scheduleRetry();
            return;
        }
        reached();
        // Read afresh, as queue may have added entries during the request; saving the earlier copy
        // would lose them.
        std::vector<std::string> box = outbox();
        // If queue dropped this entry to make room in the meantime, the front is a different one
        // and must stay.
        if (!box.empty() && box.front() == head) box.erase(box.begin());
        if (!a.ok()) {
            // Refused for good (a shape or value the service does not take): resending cannot help.
            engine::logWarning(fmt::format("online: the service refused a write (HTTP {}); dropped", a.status));
            // Without its token the next flush registers again before sending anything more. The
            // refused write itself is not repeated.
            if (a.status == 403 && tools_.store) tools_.store->remove("playerToken");
        }
        saveOutbox(box);
        flush();
    });
}

void OnlineServices::unreachable(const HttpAnswer& a, const std::string& what) {
    // One line per outage, whichever request failed first; reached() re-arms the message after the
    // next answer of any status.
    if (toldUnreachable_) return;
    toldUnreachable_ = true;
    engine::logInfo(fmt::format("online: the service cannot be reached ({}: {}); the game plays on and sends later",
                                what, a.problem.empty() ? "no answer" : a.problem));
}

void OnlineServices::reached() { toldUnreachable_ = false; }

void OnlineServices::scheduleRetry() {
    // A single timer serves all failures, so repeated ones do not pile up retries.
    if (retryArmed_) return;
    retryArmed_ = true;
    tools_.world().afterUnscaled(&tools_, retrySeconds, [this, alive = alive_] {
        if (!*alive) return;
        // Cleared before flushing, so that another failure can arm the next timer.
        retryArmed_ = false;
        flush();
    });
}

// ---------------------------------------------------------------- the operations on Tools

void Tools::startOnline(OnlineWorker::Send send) {
    // online_ stays null on this path, which turns the forwarding methods below into no-ops.
    if (!settings || settings->packageType() > 2) return;  // flavours 3-5 send nothing
    // Made once: on a repeated call the given `send` is ignored and start returns at once.
    if (!online_) online_ = std::make_unique<OnlineServices>(*this, send ? std::move(send) : OnlineWorker::Send(sendHttp));
    online_->start();
    // Errors logged on the main thread become error reports.
    errorHook_ = engine::observeLog(engine::LogLevel::Error, [self = self_](engine::LogLevel, std::string_view text) {
        // The hook goes through a shared pointer to the Tools object and checks it for null,
        // instead of capturing `this`. Log lines carry no stack trace, so that field is empty.
        if (Tools* t = *self) t->logcallback(std::string(text), "", "Error");
    });
}

void Tools::setNewPlayerId() {
    if (online_) online_->setNewPlayerId();
}
void Tools::getPlayerPositon() {
    if (online_) online_->getPlayerPositon();
}
void Tools::postRank(int gem) {
    if (online_) online_->postRank(gem);
}
void Tools::getRank(rankDelegateDone callBack) {
    // Without online services the callback is dropped and never runs.
    if (online_) online_->getRank(std::move(callBack));
}
void Tools::trackEvent(const std::string& eventName, const std::map<std::string, std::string>& data) {
    if (online_) online_->trackEvent(eventName, data);
}
void Tools::logcallback(const std::string& condition, const std::string& statckTrace, const std::string& type) {
    if (online_) online_->logcallback(condition, statckTrace, type);
}
