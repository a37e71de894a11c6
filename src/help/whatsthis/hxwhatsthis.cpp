/*
 * Implements the What's-this help component. An active instance becomes the current one, starts
 * the input watch and swaps the click handlers of its chosen menu item and toolbar button for a
 * context-mode toggle. Requests arrive as window messages carrying a packed screen point.
 * ShowHelpFor walks from the selected menu item, or from the target control up through its
 * parents, until it finds a help context, then either shows a one-item popup menu or sends help
 * commands to the application. Only the current instance is hooked: hooking one unhooks the
 * previous current instance and remembers it in previous_, and destroying the current instance
 * hands over to that one. While loading, the names of the map, menu item and button are kept as
 * strings and resolved once loading ends.
 */
#include "help/whatsthis/hxwhatsthis.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QWidget>
#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "help/whatsthis/FormComponents.h"
#include "help/whatsthis/hxwhatsthis_hooks.h"
#include "help/hxhelprouter.h"
#include "platform/convert.h"
#include "toolkit/Application.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/PopupMenu.h"

namespace help {

namespace {

// The hooked instance. InstallHooks sets it, ToggleContextMode and CurrentInstance read it, and
// the destructor passes it on to previous_.
TWhatsThis* g_current = nullptr;

// Every instance, so that one going is unlinked from the others.
std::vector<TWhatsThis*>& Instances() {
  // A function-local static exists from its first use, so any constructor can register here.
  static std::vector<TWhatsThis*> all;
  return all;
}

// The filer stores the index, and index i is read back as TF1Action value i, so this order must
// follow the enum.
const std::array<const char*, 3> kF1Actions = {"goContext", "goDefault", "goTOC"};
// Names of the eight option bits; the Options setter in DefineProperties masks to 0xFF to match.
const std::array<const char*, 8> kOptions = {"wtDirectHelp",    "wtMenuRightClick", "wtNoContextHelp",
                                             "wtNoContextMenu", "wtPopupOnForm",    "wtInheritFormContext",
                                             "wtUseTag",        "wtUseAppKey"};

// Does nothing when there is no application object.
void HelpCommand(uint16_t command, int32_t data) {
  if (toolkit::Application()) toolkit::Application()->HelpCommand(command, data);
}

bool IsForm(const QObject* o) { return qobject_cast<const toolkit::TForm*>(o) != nullptr; }

// The "HelpContext" of a control that carries one; 0 otherwise.
THelpContext HelpContextProperty(const QObject* o) {
  // A missing property gives an invalid QVariant, and a value that does not convert leaves ok
  // false; both give 0.
  const QVariant v = o->property("HelpContext");
  bool ok = false;
  const int value = v.isValid() ? v.toInt(&ok) : 0;
  return ok ? value : 0;
}

// Closes the open menus, so a chosen entry's help does not stand behind them.
void DropMenuFocus() {
  // At most 16 closes, so a popup that stays active after close() cannot loop forever.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
}

// The component goes on after these failures, but a handler that failed is
// still shown in the standard error box rather than lost. Called in a catch.
void ShowFailure() {
  // Rethrowing the exception in flight lets it be sorted by type; with no active exception,
  // `throw;` calls std::terminate.
  try {
    throw;
  } catch (const std::exception& e) {
    try {
      if (toolkit::Application()) toolkit::Application()->ShowException(e);
    } catch (...) {
      // The error box itself failed: the failure cannot be shown anywhere.
    }
  } catch (...) {
    // Only std::exception carries a text to show; nothing of ours throws else.
  }
}

}  // namespace

// Y goes in the high 32 bits and X in the low. The uint32 casts stop a negative X from
// sign-extending over Y: X=-1, Y=2 gives 0x00000002FFFFFFFF.
int64_t PackPoint(int X, int Y) {
  return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(Y)) << 32 |
                              static_cast<uint64_t>(static_cast<uint32_t>(X)));
}

// Inverse of PackPoint; any pair of int32 values round-trips.
void UnpackPoint(int64_t packed, int& X, int& Y) {
  const auto u = static_cast<uint64_t>(packed);
  X = static_cast<int32_t>(static_cast<uint32_t>(u));
  Y = static_cast<int32_t>(static_cast<uint32_t>(u >> 32));
}

TWhatsThis* TWhatsThis::CurrentInstance() { return g_current; }

TWhatsThis::TWhatsThis(TComponent* owner) : ThxBase(owner) {
  // Registered so the destructor of any other instance can relink this one's previous_.
  Instances().push_back(this);
  NoticeInserted();
}

TWhatsThis::~TWhatsThis() {
  if (!Designing()) {
    if (hooked_) RemoveHooks();
    popupMenu_.reset();
  }
  std::erase(Instances(), this);
  // Nobody keeps a reference to this instance: whoever came after it now
  // comes after the one before it.
  for (TWhatsThis* other : Instances()) {
    // With chain C→B→A, destroying B makes C point to A. If B's previous is C itself, C gets null
    // instead of pointing at itself.
    if (other->previous_ == this) other->previous_ = previous_ != other ? previous_ : nullptr;
  }
  // When the current instance goes, the one before it takes over and is hooked again if its Active
  // is set. A failure is shown rather than thrown out of the destructor.
  if (g_current == this) {
    g_current = previous_;
    if (g_current && g_current->active_ && !g_current->hooked_ && !Designing()) {
      try {
        g_current->InstallHooks();
      } catch (...) {
        ShowFailure();
      }
    }
  }
}

void TWhatsThis::AfterLoad() {
  ThxBase::AfterLoad();
  // Names are resolved before the menu is built. The single item made below is index 0, the item
  // that SetPopupCaption and SetPopupHelpContext update.
  ResolveStoredReferences();
  if (Designing()) return;
  try {
    if (!popupMenu_) {
      popupMenu_ = std::make_unique<toolkit::TPopupMenu>(nullptr, "WhatsThisPopup");
      auto* item = new toolkit::TMenuItem(nullptr, "WhatsThisItem");
      item->SetCaption(popupCaption_);
      item->SetHelpContext(popupHelpContext_);
      item->OnClick = [this] { PopupItemClick(); };
      popupMenu_->Items()->Add(item);
    }
    if (active_) InstallHooks();
  } catch (...) {
    // The instance stays as far as it got.
    ShowFailure();
  }
}

void TWhatsThis::ResolveStoredReferences() {
  if (!storedMap_.empty() && Owner()) {
    // A name not found leaves helpContextMap_ as it was.
    if (auto* map = dynamic_cast<THelpContextMap*>(Owner()->FindComponent(storedMap_))) helpContextMap_ = map;
  }
  if (!storedMenuItem_.empty() || !storedButton_.empty()) {
    QWidget* form = TFormComponents::FormOf(this);
    auto find = [form](const std::string& name) -> QObject* {
      if (!form || name.empty()) return nullptr;
      return form->findChild<QObject*>(QString::fromLatin1(name.c_str()));
    };
    // Assigned only while unhooked, since the setters throw when hooked.
    if (auto* item = qobject_cast<toolkit::TMenuItem*>(find(storedMenuItem_)); item && !hooked_) SetWTMenuItem(item);
    if (auto* button = qobject_cast<QWidget*>(find(storedButton_)); button && !hooked_) SetWTToolbarButton(button);
  }
  // Stored names are cleared whether or not they were found, so an unresolved name is dropped.
  storedMap_.clear();
  storedMenuItem_.clear();
  storedButton_.clear();
}

void TWhatsThis::ComponentNotice(TComponent* component, TOperation operation) {
  ThxBase::ComponentNotice(component, operation);
  if (operation == TOperation::opRemove) {
    // Clears the pointer so it does not dangle. Any other notice adopts the first THelpContextMap
    // seen while none is set.
    if (component == helpContextMap_) helpContextMap_ = nullptr;
  } else if (!helpContextMap_) {
    if (auto* map = dynamic_cast<THelpContextMap*>(component)) helpContextMap_ = map;
  }
}

void TWhatsThis::DefineProperties(TFiler& filer) {
  ThxBase::DefineProperties(filer);
  filer.BooleanProperty(
      "Active", [this] { return active_; }, [this](bool v) { SetActive(v); }, true);
  filer.StringProperty(
      "HelpContextMap", [this] { return helpContextMap_ ? helpContextMap_->Name() : std::string(); },
      [this](const std::string& v) {
        // While loading, the map component may not exist yet, so only its name is kept until
        // ResolveStoredReferences.
        if (Loading()) {
          storedMap_ = v;
        } else {
          helpContextMap_ = Owner() ? dynamic_cast<THelpContextMap*>(Owner()->FindComponent(v)) : nullptr;
        }
      },
      true);
  filer.EnumProperty(
      "F1Action", kF1Actions, [this] { return static_cast<int>(f1Action_); },
      [this](int v) { f1Action_ = static_cast<TF1Action>(v); }, true);
  filer.SetProperty(
      "Options", kOptions, [this] { return static_cast<uint32_t>(options_); },
      [this](uint32_t v) { options_ = static_cast<TWhatsThisOptions>(v & 0xFF); }, true);
  filer.StringProperty(
      "PopupCaption", [this] { return popupCaption_; }, [this](const std::string& v) { SetPopupCaption(v); }, true);
  filer.IntegerProperty(
      "PopupHelpContext", [this] { return popupHelpContext_; }, [this](int32_t v) { SetPopupHelpContext(v); }, true);
  filer.StringProperty(
      "WTMenuItem", [this] { return wtMenuItem_ ? wtMenuItem_->objectName().toStdString() : std::string(); },
      [this](const std::string& v) {
        storedMenuItem_ = v;
        if (!Loading()) ResolveStoredReferences();
      },
      true);
  filer.StringProperty(
      "WTToolbarButton",
      [this] { return wtToolbarButton_ ? wtToolbarButton_->objectName().toStdString() : std::string(); },
      [this](const std::string& v) {
        storedButton_ = v;
        if (!Loading()) ResolveStoredReferences();
      },
      true);
}

void TWhatsThis::SetActive(bool Value) {
  if (Value == active_) return;
  // active_ records the setting. The hooks follow it unless they already match or the instance is
  // being designed; SetActive(false) while unhooked only clears the flag.
  active_ = Value;
  if (Value == hooked_ || Designing()) return;
  if (Value) {
    InstallHooks();
  } else {
    RemoveHooks();
  }
}

void TWhatsThis::SetPopupCaption(const std::string& caption) {
  popupCaption_ = caption;
  if (popupMenu_ && !popupMenu_->Items()->Items().empty()) popupMenu_->Items()->Items()[0]->SetCaption(caption);
}

void TWhatsThis::SetPopupHelpContext(THelpContext context) {
  popupHelpContext_ = context;
  if (popupMenu_ && !popupMenu_->Items()->Items().empty()) popupMenu_->Items()->Items()[0]->SetHelpContext(context);
}

void TWhatsThis::SetWTMenuItem(toolkit::TMenuItem* item) {
  // Changing the item while hooked would leave the saved click handler belonging to the old item.
  if (hooked_) throw platform::Exception("TWhatsThis must be deactivated to change this property");
  // The old item loses its shortcut, and the new one gets Shift+F1.
  if (wtMenuItem_) wtMenuItem_->SetShortCut(0);
  wtMenuItem_ = item;
  if (item) item->SetShortCut(toolkit::scShift | toolkit::VK_F1);
}

void TWhatsThis::SetWTToolbarButton(QWidget* button) {
  if (hooked_) throw platform::Exception("TWhatsThis must be deactivated to change this property");
  wtToolbarButton_ = button;
}

// --- activation ---

void TWhatsThis::InstallHooks() {
  // Only one instance is hooked at a time. The current one is unhooked and remembered, even if the
  // missing MsgWindow below then leaves this one unhooked and g_current unchanged.
  TWhatsThis* current = g_current;
  if (current && current != this) {
    if (current->hooked_) current->RemoveHooks();
    previous_ = current;
  }
  if (!MsgWindow()) return;
  try {
    helpMode_ = hmIdle;
    inMenu_ = false;
    g_current = this;
    TInputWatch::Instance().Install();
    HookClickHandlers(true);
    hooked_ = true;
  } catch (...) {
    ShowFailure();
  }
}

void TWhatsThis::RemoveHooks() {
  // Each stage has its own try, so a failure still lets the click handlers be restored and hooked_
  // be cleared. LeaveContextMode throws unless hooked_ is set, so hooked_ is cleared last.
  try {
    TInputWatch::RemoveCallWndHook();
    if (helpMode_ == hmContextMode) LeaveContextMode();
  } catch (...) {
    ShowFailure();
  }
  try {
    HookClickHandlers(false);
  } catch (...) {
    ShowFailure();
  }
  TInputWatch::Instance().Remove();
  hooked_ = false;
}

void TWhatsThis::HookClickHandlers(bool Install) {
  // A control whose handler could not be swapped is forgotten, so removal later does not restore a
  // handler that was never saved.
  if (wtMenuItem_ && !SwapClickHandler(wtMenuItem_, savedMenuClick_, Install)) wtMenuItem_ = nullptr;
  if (wtToolbarButton_ && !SwapClickHandler(wtToolbarButton_, savedButtonClick_, Install)) wtToolbarButton_ = nullptr;
}

bool TWhatsThis::SwapClickHandler(QObject* component, std::function<void()>& saved, bool Install) {
  std::function<void()>* handler = toolkit::OnClickOf(component);
  // A component without an OnClick counts as success, and nothing is saved.
  if (!handler) return true;
  try {
    if (Install) {
      saved = *handler;
      *handler = [] { ToggleContextMode(); };
    } else {
      *handler = saved;
      saved = nullptr;
    }
    return true;
  } catch (...) {
    toolkit::MessageBoxes::Show("Error", "Cannot assign onClick events to menu item / toolbar button",
                                toolkit::TMsgIcon::Error, {toolkit::TMsgButton::Ok});
    return false;
  }
}

// --- context mode ---

void TWhatsThis::EnterContextMode() {
  if (!hooked_) throw platform::Exception(Name() + " is currently not active.");
  // The mode flag, the cursor and the menu and button indicators change together; the user's
  // handler runs last.
  helpMode_ = hmContextMode;
  TInputWatch::SetCursor(true);
  SyncModeIndicators(true);
  if (OnEnterContextMode) OnEnterContextMode(this);
}

void TWhatsThis::LeaveContextMode() {
  if (!hooked_) throw platform::Exception(Name() + " is currently not active.");
  helpMode_ = hmIdle;
  TInputWatch::RestoreCursor();
  SyncModeIndicators(false);
  if (OnLeaveContextMode) OnLeaveContextMode(this);
}

void TWhatsThis::ToggleContextMode() {
  // Static, so the swapped click handlers act on whichever instance is current when clicked. The
  // hmPopupPending mode neither enters nor leaves context mode.
  TWhatsThis* w = g_current;
  if (!w || !w->hooked_) return;
  if (w->helpMode_ == hmIdle) {
    w->EnterContextMode();
  } else if (w->helpMode_ == hmContextMode) {
    w->LeaveContextMode();
  }
}

void TWhatsThis::SyncModeIndicators(bool Down) {
  try {
    if (wtMenuItem_) wtMenuItem_->SetChecked(Down);
    if (QWidget* button = wtToolbarButton_) {
      const QMetaObject* meta = button->metaObject();
      // Only a widget with a bool "down" property is pressed or released; other widgets are left
      // alone.
      const int index = meta->indexOfProperty("down");
      if (index >= 0 && meta->property(index).typeId() == QMetaType::Bool) {
        button->setProperty("down", Down);
        button->update();
      }
    }
  } catch (...) {
    ShowFailure();
  }
}

// --- requests ---

void TWhatsThis::ProcessWindowMessage(TMessage& Message) {
  int x = 0, y = 0;
  // WParam holds the point packed by PackPoint.
  UnpackPoint(Message.WParam, x, y);
  switch (Message.Msg) {
    case WM_WTPOPUP:
      // Help is shown only if a popup was pending; the mode then returns to idle unless context
      // mode is on. The call-wnd hook stays while a menu is open.
      if (helpMode_ == hmPopupPending) ShowHelpFor(x, y);
      if (helpMode_ != hmContextMode) helpMode_ = hmIdle;
      if (!inMenu_) TInputWatch::RemoveCallWndHook();
      break;
    case WM_WTHELP: ShowHelpFor(x, y); break;
    case WM_WTENDHELP: TInputWatch::RemoveCallWndHook(); break;
    default: break;
  }
  ThxBase::ProcessWindowMessage(Message);
}

THelpContext TWhatsThis::MapContextByName(const QWidget* form, const QObject* item) const {
  if (!helpContextMap_ || helpContextMap_->FileName().empty()) return 0;
  const std::string& file = helpContextMap_->FileName();
  // Slashes are searched too, so a dot in a directory name is not taken for the extension.
  const size_t dot = file.find_last_of("./\\");
  const std::string ext =
      dot != std::string::npos && file[dot] == '.' ? platform::AsciiLower(file.substr(dot)) : std::string();
  std::string separator;
  // Example: "help\app.HHP", form "MainForm", item "okButton" gives "MainForm_okButton"; a .hpj
  // file gives "MainForm.okButton".
  if (ext == ".hpj") {
    separator = ".";
  } else if (ext == ".hhp") {
    separator = "_";
  } else {
    return 0;
  }
  std::string name;
  // The form as item gives an empty name and so 0. A null item looks up the form's name alone.
  if (item && item == form) {
    name.clear();
  } else if (!item) {
    name = form ? form->objectName().toStdString() : std::string();
  } else {
    name = (form ? form->objectName().toStdString() : std::string()) + separator + item->objectName().toStdString();
  }
  if (name.empty()) return 0;
  return helpContextMap_->LookupContext(name);
}

void TWhatsThis::ShowHelpFor(int X, int Y) {
  // What the menu showed, before closing it ends the menu loop.
  const bool inMenu = inMenu_;
  toolkit::TMenuItem* selected = selectedItem_;
  if (inMenu && menuCommand_) DropMenuFocus();

  THelpContext ctx = 0;
  QObject* helpItem = nullptr;
  QWidget* target = target_;
  if (inMenu) {
    if (!selected) return;
    const QWidget* form = qobject_cast<toolkit::TForm*>(selected->Owner());
    // Starts at the selected item and moves up through its parents until a context is found, first
    // from HelpContext and then from the name map.
    for (toolkit::TMenuItem* item = selected; item && ctx == 0; item = item->Parent()) {
      ctx = item->HelpContext();
      if (ctx == 0) ctx = MapContextByName(form, item);
    }
    helpItem = selected;
  } else {
    if (!target) return;
    // A popup request over a bare form is dropped unless wtPopupOnForm is set.
    if (helpMode_ == hmPopupPending && !Has(wtPopupOnForm) && IsForm(target)) return;
    const QWidget* form = target;
    while (form && !IsForm(form)) form = form->parentWidget();
    // The form itself is skipped unless wtInheritFormContext is set. A label uses its buddy, and a
    // label with no buddy maps the form's name alone. Tag is read only for controls other than
    // labels, and only with wtUseTag.
    for (QWidget* c = target; c && ctx == 0; c = c->parentWidget()) {
      if (IsForm(c) && !Has(wtInheritFormContext)) continue;
      ctx = HelpContextProperty(c);
      if (ctx == 0) ctx = MapContextByName(form, c);
      if (ctx == 0) {
        if (auto* label = qobject_cast<QLabel*>(c)) {
          QWidget* bound = label->buddy();
          if (bound) ctx = HelpContextProperty(bound);
          if (ctx == 0) ctx = MapContextByName(form, bound);
        } else if (Has(wtUseTag)) {
          ctx = c->property("Tag").toInt();
        }
      }
    }
    helpItem = target;
  }

  if (OnGetContext) OnGetContext(this, helpItem, inMenu, ctx, X, Y);

  // A zero context goes on only with wtNoContextMenu for popup requests, or with wtNoContextHelp
  // for direct help.
  const bool popupRequest = helpMode_ == hmPopupPending && !Has(wtDirectHelp);
  if (ctx != 0 || (popupRequest ? Has(wtNoContextMenu) : Has(wtNoContextHelp))) {
    if (popupRequest) {
      if (!(IsForm(target) && !Has(wtPopupOnForm)) && popupMenu_) {
        bool doPopup = true;
        if (OnPopup) OnPopup(this, target, ctx, X, Y, doPopup);
        if (doPopup) {
          // Kept so that PopupItemClick, run later from the menu item, helps the same control at
          // the same point.
          popupControl_ = target;
          popupContext_ = ctx;
          popupX_ = X;
          popupY_ = Y;
          popupMenu_->Popup(X, Y);
        }
      }
    } else {
      bool callHelp = true;
      DoHelp(helpItem, inMenu, callHelp, X, Y, ctx);
      if (callHelp) {
        // A negative context asks for the full topic with its positive value: ctx=-42 sends
        // HELP_CONTEXT 42. Otherwise a popup is shown, and its position is set only when both
        // coordinates are nonzero.
        if (ctx < 0) {
          HelpCommand(toolkit::HELP_CONTEXT, -ctx);
        } else {
          if (X != 0 && Y != 0) HelpCommand(toolkit::HELP_SETPOPUP_POS, PackPopupPoint(X, Y));
          HelpCommand(toolkit::HELP_CONTEXTPOPUP, ctx);
        }
      }
    }
  }
  // Cleared so that a later request does not reuse this control.
  target_ = nullptr;
}

void TWhatsThis::PopupItemClick() {
  helpMode_ = hmIdle;
  bool callHelp = true;
  DoHelp(popupControl_, false, callHelp, popupX_, popupY_, popupContext_);
  if (!callHelp) return;
  if (popupContext_ < 0) {
    HelpCommand(toolkit::HELP_CONTEXT, -popupContext_);
  } else {
    // The position is always set here, even when a coordinate is zero.
    HelpCommand(toolkit::HELP_SETPOPUP_POS, PackPopupPoint(popupX_, popupY_));
    HelpCommand(toolkit::HELP_CONTEXTPOPUP, popupContext_);
  }
}

void TWhatsThis::DoHelp(QObject* HelpItem, bool IsMenu, bool& CallHelp, int X, int Y, THelpContext HContext) {
  // CallHelp is passed to OnHelp. The callers send no help command when it comes back false.
  if (OnHelp) OnHelp(this, HelpItem, IsMenu, HContext, X, Y, CallHelp);
}

}  // namespace help
