// The browser's side of the engine's platform module: what its Web*.cpp files call.
mergeInto(LibraryManager.library, {
  // noopener keeps the store's tab from reaching this page, and makes window.open answer null even when
  // the tab opened; so the sign that it may open is the player's tap still being recent, without which
  // every browser blocks a new tab.
  shadowstep_open_url: function (url) {
    if (navigator.userActivation && !navigator.userActivation.isActive) return 0;
    try {
      window.open(UTF8ToString(url), '_blank', 'noopener');
    } catch (e) {
      return 0;
    }
    return 1;
  },

  // The browser remembers the player's answer; a page that asks again once it is given only annoys.
  shadowstep_ask_notification_permission: function () {
    if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
    try {
      const answer = Notification.requestPermission();
      if (answer && answer.catch) answer.catch(() => {});
    } catch (e) {
      // Older browsers take a callback and throw on a promise-style call; the prompt is not worth a crash.
    }
  },

  // A reminder shows only while the page is open, and only once the player has allowed notifications.
  shadowstep_show_notification: function (app, title, body) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    try {
      new Notification(UTF8ToString(title), { body: UTF8ToString(body), tag: UTF8ToString(app) });
    } catch (e) {
      return 0;
    }
    return 1;
  },
});
