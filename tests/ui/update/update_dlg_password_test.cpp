/*
 * Checks how a password for an account is found, kept and stored. Password looks in the keyring
 * first, then asks the user, and remembers what it got for the run. The caller reports the
 * server's verdict: Accepted may offer a typed password to the keyring, Rejected makes the next
 * call ask the user. Fakes for the keyring and the prompt record the calls, and env records the
 * messages.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "support/test_support.h"
#include "ui/update/password_prompt_dlg.h"

namespace {

class FakeKeyring : public IKeyring {
public:
    // The secret is set only on Found. Unreachable and Empty are told apart because the offer to
    // store makes sense only with a keyring that answers.
    ReadResult Read(const std::string& key, std::string& secret) override {
        reads.push_back(key);
        if (!reachable) return ReadResult::Unreachable;
        auto it = secrets.find(key);
        if (it == secrets.end()) return ReadResult::Empty;
        secret = it->second;
        return ReadResult::Found;
    }
    bool Write(const std::string& key, const std::string& secret) override {
        if (!reachable || failWrites) return false;
        secrets[key] = secret;
        return true;
    }
    bool reachable = true;
    bool failWrites = false;
    std::map<std::string, std::string> secrets;
    // Filled before the outcome is known, so failed reads count as well.
    std::vector<std::string> reads;
};

class FakePrompt : public IPasswordPrompt {
public:
    // Gives the queued answers in order. Once they run out it acts like a cancelled prompt, and
    // the extra question still shows in asked.
    std::optional<std::string> Ask(const std::string& account) override {
        asked.push_back(account);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;
};

const std::string kAccount = "loto@ftp.example:2121";
const std::string kKey = "ftp:loto@ftp.example:2121";

class PasswordSource : public ::testing::Test {
protected:
    std::size_t Questions() const { return env.messages.shown.size(); }
    TestServices env;
    FakeKeyring keyring;
    FakePrompt prompt;
    // Declared after the two fakes it is built from, since members are constructed in this order
    // and destroyed in reverse.
    CAskingPasswordSource source{keyring, prompt};
};

}  // namespace

TEST_F(PasswordSource, TheKeyringsPasswordIsUsedWithoutAskingAndKeptForTheRun) {
    keyring.secrets[kKey] = "from-keyring";
    EXPECT_EQ(source.Password(kAccount), "from-keyring");
    source.Accepted(kAccount);
    EXPECT_EQ(source.Password(kAccount), "from-keyring");
    // One read for two calls of Password: the second answer came from memory.
    EXPECT_EQ(keyring.reads, std::vector<std::string>{kKey});
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(Questions(), 0u);  // nothing to store
}

TEST_F(PasswordSource, ATypedPasswordIsOfferedToTheKeyringOnceTheServerTookIt) {
    struct Case {
        const char* name;
        bool reachable;
        int answer;  // to the offer; 0 when no offer is expected
        bool stored;
    } cases[] = {
        {"keyring empty, Yes", true, IDYES, true},
        {"keyring empty, No", true, IDNO, false},
        {"no keyring", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fakes and a source of its own for each case, as a password remembered from the previous
        // one would hide the prompt.
        FakeKeyring ring;
        ring.reachable = c.reachable;
        FakePrompt ask;
        ask.answers = {"typed"};
        CAskingPasswordSource fresh(ring, ask);
        env.messages.shown.clear();
        // Nothing is queued when no offer is due, so no answer is left over for the next case.
        if (c.answer) env.messages.Answer(c.answer);

        EXPECT_EQ(fresh.Password(kAccount), "typed");
        EXPECT_EQ(ask.asked, std::vector<std::string>{kAccount});
        EXPECT_TRUE(ring.secrets.empty()) << "stored before the server took it";
        fresh.Accepted(kAccount);
        ASSERT_EQ(Questions(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(env.messages.shown[0].type, MB_YESNO | MB_ICONQUESTION);
            // The offer must not display the password itself.
            EXPECT_EQ(env.messages.shown[0].text.find("typed"), std::string::npos);
        }
        EXPECT_EQ(ring.secrets.count(kKey), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(ring.secrets[kKey], "typed");
        }
        // Kept for the run, offered once.
        EXPECT_EQ(fresh.Password(kAccount), "typed");
        fresh.Accepted(kAccount);
        EXPECT_EQ(ask.asked.size(), 1u);
        EXPECT_EQ(Questions(), c.answer ? 1u : 0u);
    }
}

TEST_F(PasswordSource, ARefusedPasswordIsAskedAgainAndTheNewOneCanReplaceTheKeyrings) {
    keyring.secrets[kKey] = "old";
    prompt.answers = {"typo", "new"};
    EXPECT_EQ(source.Password(kAccount), "old");
    source.Rejected(kAccount);
    // The keyring's is not tried again this run: the user types it.
    EXPECT_EQ(source.Password(kAccount), "typo");
    source.Rejected(kAccount);
    EXPECT_EQ(source.Password(kAccount), "new");
    // The refused keyring password leads to the prompt, not to a second read. The keyring still
    // holds "old" until the server accepts "new".
    EXPECT_EQ(keyring.reads.size(), 1u);
    EXPECT_EQ(keyring.secrets[kKey], "old");
    source.Accepted(kAccount);  // answered Yes
    EXPECT_EQ(keyring.secrets[kKey], "new");
}

TEST_F(PasswordSource, ACancelledPromptGivesNothingAndAsksAgainNextTime) {
    prompt.answers = {std::nullopt, ""};
    EXPECT_EQ(source.Password(kAccount), std::nullopt);
    EXPECT_EQ(source.Password(kAccount), "");  // an empty password is the user's choice
    EXPECT_EQ(prompt.asked.size(), 2u);
}

TEST_F(PasswordSource, AKeyringThatCannotStoreSaysSo) {
    keyring.failWrites = true;
    prompt.answers = {"typed"};
    ASSERT_EQ(source.Password(kAccount), "typed");
    source.Accepted(kAccount);
    // First the offer, then the notice that storing failed. The ASSERT also guards the index used
    // below.
    ASSERT_EQ(Questions(), 2u);
    EXPECT_EQ(env.messages.shown[1].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(env.messages.shown[1].text.find("typed"), std::string::npos);
}
