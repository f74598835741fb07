// Evaluation nodes for block literals (with their frames of parameters) and
// macros (&name, &(expr), and texts with &name. substituted).
#include "platform/lang/expr_kit.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"

namespace kob::expr {

namespace {

// The value a block literal produces: compiled code shared by every block made from the same
// literal, the owning Expression kept alive, and the frame that was current when the block was
// made. Code in the block reads outer block parameters through that frame.
class CodeBlock final : public BlockData {
 public:
  CodeBlock(std::shared_ptr<BlockCode> code, Ref<Frame> parent, const Node& at)
      : code_(std::move(code)), owner_(code_->owner), parent_(std::move(parent)), pos_(at.pos()) {}
  // Each call gets a fresh frame sized to the declared parameters. Extra arguments are dropped and
  // missing ones stay nil, so {|a,b| ...} called with one argument sees b as nil.
  Value call(Runtime& rt, std::span<const Value> args) override {
    Runtime::SiteScope site(rt, &owner_->text());
    auto frame = makeRef<Frame>();
    frame->parent = parent_;
    frame->vars.resize(static_cast<size_t>(code_->params));
    for (size_t i = 0; i < frame->vars.size() && i < args.size(); ++i) frame->vars[i] = args[i];
    Ctx c{rt, frame.get()};
    NestingGuard depth(c, *code_->body);
    return code_->body->eval(c);
  }
  std::string_view source() const override { return code_->source; }

 private:
  std::shared_ptr<BlockCode> code_;
  Ref<Expression> owner_;
  Ref<Frame> parent_;
  int pos_;
};

class Block final : public Node {
 public:
  Block(int pos, std::shared_ptr<BlockCode> code) : Node(pos), code_(std::move(code)) {}
  // Each evaluation makes a new block capturing the current frame, which is null outside any
  // block.
  Value eval(Ctx& c) override {
    return Value::block(makeRef<CodeBlock>(code_, Ref<Frame>(c.frame), *this));
  }

 private:
  std::shared_ptr<BlockCode> code_;
};

// A non-text value raises 1065 at the macro's position. Otherwise the text goes through the shared
// compile cache, so a macro text seen before reuses its tree.
Ref<Expression> compileMacro(Ctx& c, int pos, const Value& text, std::string_view what) {
  if (!text.isText()) {
    c.rt.evalSite().position = pos;
    auto e = makeError(eg::kArg, 1065, "BASE", "Argument error", "&");
    e->args.push_back(text);
    c.rt.fail(e);
  }
  (void)what;
  return compile(c.rt, text.asText());
}

class MacroNode : public Node {
 public:
  using Node::Node;
  Value eval(Ctx& c) override {
    Ref<Expression> e = target(c);
    NestingGuard depth(c, *this);
    return e->eval(c.rt);
  }
  // A macro is reported as assignable at compile time; whether the assignment is accepted is
  // settled when the expanded text is compiled.
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    Ref<Expression> e = target(c);
    NestingGuard depth(c, *this);
    e->assign(c.rt, v);
  }

 protected:
  virtual Ref<Expression> target(Ctx& c) = 0;
};

class MacroVariable final : public MacroNode {
 public:
  MacroVariable(int pos, VariableName* name) : MacroNode(pos), name_(name) {}

 private:
  Ref<Expression> target(Ctx& c) override {
    Value* v = name_->visible();
    // A missing variable raises, and the value raise returns is used as the macro text.
    Value text = v ? *v : raise(c, noVariable(name_->name()));
    return compileMacro(c, pos_, text, name_->name());
  }
  VariableName* name_;
};

class MacroExpression final : public MacroNode {
 public:
  MacroExpression(int pos, NodePtr text) : MacroNode(pos), text_(std::move(text)) {}

 private:
  Ref<Expression> target(Ctx& c) override { return compileMacro(c, pos_, text_->eval(c), "&()"); }
  NodePtr text_;
};

// Only ASCII letters, digits and underscore count as name characters.
bool identChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

class MacroText final : public MacroNode {
 public:
  MacroText(int pos, std::string templ) : MacroNode(pos), templ_(std::move(templ)) {}

 private:
  Ref<Expression> target(Ctx& c) override { return compileMacro(c, pos_, Value::text(expand(c)), templ_); }

  // Replaces each &name (and &name. with its dot) outside quoted texts by the
  // text of the variable.
  std::string expand(Ctx& c) {
    std::string out;
    Variables& vars = c.rt.service<Variables>();
    for (size_t i = 0; i < templ_.size();) {
      char ch = templ_[i];
      // Quoted text is copied as it stands, quotes included; an unclosed quote copies everything
      // to the end.
      if (ch == '"' || ch == '\'') {
        size_t end = templ_.find(ch, i + 1);
        end = end == std::string::npos ? templ_.size() : end + 1;
        out.append(templ_, i, end - i);
        i = end;
        continue;
      }
      // A & not followed by a name character is kept literally.
      if (ch != '&' || i + 1 >= templ_.size() || !identChar(templ_[i + 1])) {
        out.push_back(ch);
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < templ_.size() && identChar(templ_[j])) ++j;
      std::string name = templ_.substr(i + 1, j - i - 1);
      // One trailing dot ends the name and is dropped: with x holding "a", "&x.y" expands to "ay"
      // and "&x y" expands to "a y".
      if (j < templ_.size() && templ_[j] == '.') ++j;
      // The variable is looked up by the name as written, and the error names it in upper case.
      Value* v = vars.find(name);
      Value text = v ? *v : raise(c, noVariable(upperName(name)));
      if (!text.isText()) {
        c.rt.evalSite().position = pos_;
        auto e = makeError(eg::kArg, 1065, "BASE", "Argument error", "&");
        e->args.push_back(text);
        c.rt.fail(e);
      }
      out.append(text.asText());
      i = j;
    }
    return out;
  }
  std::string templ_;
};

}  // namespace

NodePtr block(int pos, std::shared_ptr<BlockCode> code) {
  // The node counts one level deeper than the block's body.
  int d = code->body->depth() + 1;
  return finish(std::make_unique<Block>(pos, std::move(code)), d);
}
NodePtr macroVariable(int pos, VariableName* name) { return std::make_unique<MacroVariable>(pos, name); }
NodePtr macroExpression(int pos, NodePtr text) {
  int d = maxDepth({text.get()});
  return finish(std::make_unique<MacroExpression>(pos, std::move(text)), d);
}
NodePtr macroText(int pos, std::string templ) { return std::make_unique<MacroText>(pos, std::move(templ)); }


}  // namespace kob::expr
