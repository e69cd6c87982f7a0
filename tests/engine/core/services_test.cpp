// The service registry: found by the interface it was set under, replaced and taken away, and what it owns
// lives as long as it does.
#include "engine/core/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class Greeter
{
  public:
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};

class Counter
{
  public:
    virtual ~Counter() = default;
};

// Says its word, and notes it in `freed` when it goes.
class Speaker : public Greeter
{
  public:
    explicit Speaker(std::string word, std::vector<std::string>* freed = nullptr)
        : word_(std::move(word)), freed_(freed)
    {
    }
    ~Speaker() override
    {
        if (freed_)
        {
            freed_->push_back(word_);
        }
    }
    std::string Greet() const override
    {
        return word_;
    }

  private:
    std::string word_;
    std::vector<std::string>* freed_;
};

class Loud : public Speaker
{
  public:
    using Speaker::Speaker;
};

TEST(ServicesTest, AServiceIsFoundByTheInterfaceItWasSetUnder)
{
    engine::Services services;
    EXPECT_EQ(services.Find<Greeter>(), nullptr);
    Loud english("hello");
    services.Set<Greeter>(&english);
    EXPECT_EQ(services.Find<Greeter>(), &english);
    // Not under the class it is, nor under another interface.
    EXPECT_EQ(services.Find<Loud>(), nullptr);
    EXPECT_EQ(services.Find<Speaker>(), nullptr);
    EXPECT_EQ(services.Find<Counter>(), nullptr);

    Speaker french("bonjour");
    services.Set<Greeter>(&french);
    EXPECT_EQ(services.Find<Greeter>()->Greet(), "bonjour");
    services.Set<Greeter>(nullptr);
    EXPECT_EQ(services.Find<Greeter>(), nullptr);
}

TEST(ServicesTest, OwnedServicesOutliveTheirReplacementAndGoWithTheRegistryLastFirst)
{
    std::vector<std::string> freed;
    {
        engine::Services services;
        Greeter* first = services.Own<Greeter>(std::make_unique<Speaker>("hello", &freed));
        services.Own<Greeter>(std::make_unique<Loud>("bonjour", &freed));
        EXPECT_EQ(services.Find<Greeter>()->Greet(), "bonjour");
        // The replaced one still answers whoever kept it.
        EXPECT_EQ(first->Greet(), "hello");
        EXPECT_TRUE(freed.empty());
        EXPECT_EQ(services.Own<Greeter>(nullptr), nullptr);
        EXPECT_EQ(services.Find<Greeter>(), nullptr);
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"bonjour", "hello"}));
}

} // namespace
