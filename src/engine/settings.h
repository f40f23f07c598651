#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The gift codes as the build ships them: never the codes themselves, only their PBKDF2-HMAC-SHA256
// digests under one salt, so reading the file does not give a code away. A typed text matches
// when its digest is one of these (byte for byte: exact and case-sensitive).
struct GiftCodeHashes {
    std::string salt;                 // hexadecimal
    int rounds = 0;                   // PBKDF2 iterations
    std::vector<std::string> hashes;  // 32-byte digests, lower-case hexadecimal
};

// The settings supplied with the build (assets/settings.json), then overridden by the environment,
// then by the command line through the setters. No value lives in code. The store password and
// the online keys are secrets: describe() shows them only as "(set)" or "(empty)".
class Settings {
public:
    // Strict: an unknown member, a missing member or a wrong type throws std::runtime_error naming
    // the file and the member ("giftCodes.hashes[1]").
    static Settings load(const std::filesystem::path& file);
    static Settings parse(std::string_view text, const std::string& where);

    // Looks a variable up by name; nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static std::optional<std::string> processEnvironment(const char* name);
    // THREEFOLD_PACKAGE_TYPE, THREEFOLD_STORE_PASSWORD, THREEFOLD_APP_VERSION, THREEFOLD_CHANNEL_LABEL,
    // THREEFOLD_CLOUD_APP_ID, THREEFOLD_CLOUD_CLIENT_KEY, THREEFOLD_CLOUD_SERVER_URL,
    // THREEFOLD_CLOUD_ADMIN_KEY, THREEFOLD_AD_SLOT_ID, THREEFOLD_LOCATION_SERVICE_URL. A set variable
    // wins, even when empty; a package type that is not 0-5 throws naming the variable.
    void applyEnvironment(const Environment& env = processEnvironment);

    int packageType() const { return packageType_; }
    const std::string& storePassword() const { return storePassword_; }
    const std::string& appVersion() const { return appVersion_; }
    const std::string& channelLabel() const { return channelLabel_; }
    const std::string& cloudAppId() const { return cloudAppId_; }
    const std::string& cloudClientKey() const { return cloudClientKey_; }
    const std::string& cloudServerUrl() const { return cloudServerUrl_; }
    const std::string& cloudAdminKey() const { return cloudAdminKey_; }
    const std::string& adSlotId() const { return adSlotId_; }
    const std::string& locationServiceUrl() const { return locationServiceUrl_; }
    const GiftCodeHashes& giftCodes() const { return giftCodes_; }

    // Throws std::invalid_argument outside 0-5.
    void setPackageType(int value);
    void setStorePassword(std::string value) { storePassword_ = std::move(value); }
    void setAppVersion(std::string value) { appVersion_ = std::move(value); }
    void setChannelLabel(std::string value) { channelLabel_ = std::move(value); }
    void setCloudAppId(std::string value) { cloudAppId_ = std::move(value); }
    void setCloudClientKey(std::string value) { cloudClientKey_ = std::move(value); }
    void setCloudServerUrl(std::string value) { cloudServerUrl_ = std::move(value); }
    void setCloudAdminKey(std::string value) { cloudAdminKey_ = std::move(value); }
    void setAdSlotId(std::string value) { adSlotId_ = std::move(value); }
    void setLocationServiceUrl(std::string value) { locationServiceUrl_ = std::move(value); }
    void setGiftCodes(GiftCodeHashes value) { giftCodes_ = std::move(value); }

    // One line safe for logs: plain values as they are, secrets as "(set)"/"(empty)", and only the
    // number of gift codes, since a code is as good as the reward it unlocks.
    std::string describe() const;

    static constexpr int kPackageTypeMax = 5;
    static constexpr int kGiftCodeRoundsMax = 10'000'000;

private:
    friend struct SettingsFields;
    int packageType_ = 0;
    std::string storePassword_;
    std::string appVersion_;
    std::string channelLabel_;
    std::string cloudAppId_;
    std::string cloudClientKey_;
    std::string cloudServerUrl_;
    std::string cloudAdminKey_;
    std::string adSlotId_;
    std::string locationServiceUrl_;
    GiftCodeHashes giftCodes_;
};

}  // namespace engine
